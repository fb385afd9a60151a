#include "library/add_files.h"

#include "library/group_operation.h"
#include "library/library_hooks.h"
#include "library/scan_session.h"
#include "library/scan_texts.h"
#include "library/scan_window.h"
#include "platform/code_page.h"

std::vector<std::string> open_files_dialog(uint64_t owner_x11_window, std::string_view title,
                                           std::string_view filter, std::string_view initial_folder) {
    platform::ChooserRequest request{.title = platform::gb18030_to_utf8(title),
                                     .initial_folder = platform::gb18030_to_utf8(initial_folder),
                                     .filters = parse_file_filter(filter),
                                     .parent_x11_window = owner_x11_window};
    return chosen_paths(platform::choose_files(request, chooser_places()));
}

void add_files_to_list(const std::vector<std::string>& paths, bool several, int32_t group) {
    if (!several || paths.empty()) return;
    AddingJob job;
    for (const std::string& path : paths) job.files.emplace_back(platform::gb18030_to_utf8(path));
    start_adding(std::move(job), group, {}, [](const AddCounts& counts, const AddingJobEnd&) {
        if (auto balloon = add_files_balloon(counts); balloon && library_hooks().show_balloon)
            library_hooks().show_balloon(balloon->title, balloon->text, balloon->icon);
        group_operation(GroupOp::Refresh);
        show_scan_look();
    });
    show_scan_look();
}

void assign_text_copy(const std::string& source, std::string& target) {
    if (&source != &target) target = source;
}
