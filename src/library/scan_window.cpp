#include "library/scan_window.h"

#include "framework/settings.h"
#include "library/folder_scan.h"
#include "library/group_operation.h"
#include "library/scan_session.h"
#include "library/scan_texts.h"
#include "platform/code_page.h"
#include "platform/window/window_system.h"

int32_t scan_group = 0;
std::unique_ptr<ScanWindowParts> scan_window;
std::string scan_folder_path;
std::string browse_initial_dir;

namespace {

constexpr ColourValue window_colour = 0x38322F;  // RGB (47, 50, 56): blue, green, red from the high byte down
constexpr ARGB line_colour = 0x64FFFFFF;
constexpr ARGB option_off_colour = 0xFF606060;
constexpr ARGB button_colour = 0xFF1286B3;

std::string caption(std::string_view group_name) {
    return platform::utf8_to_gb18030("扫描歌曲到：") + std::string(group_name);
}

void build_scan_window(ScanWindowParts& parts, int32_t mode) {
    const Handle window = parts.window.handle();
    parts.lines[0].create(window, {0, 27, 400, 10}, line_colour, ShapeStyle::Line);
    parts.status_labels[0].create(
        window, {2, 35, 398, 50}, make_wide_text(platform::utf8_to_gb18030("准备就绪...")), LabelFrame::None,
        make_font_spec(FontStyleBit::AlignCenter, std::nullopt, std::nullopt, opaque_white), 0);
    parts.options[0].create(window, {140, 90, 130, 35}, platform::utf8_to_gb18030("同时扫描子目录"), make_font_spec(),
                            1, option_off_colour);
    parts.options[1].create(window, {140, 116, 130, 35}, platform::utf8_to_gb18030("对隐藏目录扫描"), make_font_spec(),
                            1, option_off_colour);
    parts.status_labels[1].create(
        window, {140, 100, 130, 35}, make_wide_text("0"), LabelFrame::None,
        make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignCenter, std::nullopt, 30, opaque_white), 0, false);
    // The rounded style: the style number 15 would draw nothing at all.
    parts.button.create(window, {150, 150, 100, 30}, make_wide_text(platform::utf8_to_gb18030("选择目录")),
                        {.style = SkinButtonStyle::Rounded, .base_colour = button_colour});
    if (mode == 1) parts.button.set_event_callback(on_scan_choose_folder);
}

}  // namespace

bool scan_window_open() { return scan_window && platform::is_window(scan_window->window.hwnd()); }

void open_scan_window(int32_t mode, std::string_view group_name, int32_t group) {
    scan_group = group;
    if (scan_window_open()) {
        scan_window->window.set_title(caption(group_name));
        scan_window->window.refresh_all();
        return;
    }
    scan_window = std::make_unique<ScanWindowParts>();
    SkinWindowOptions options;
    options.title = make_wide_text(caption(group_name));
    options.rect = Rect{0, 0, 400, 200};
    options.style = 51;
    options.background_colour = window_colour;
    options.frame = 1;
    options.caption_reserve = 100;
    if (!scan_window->window.create(options)) return;
    build_scan_window(*scan_window, mode);
    show_scan_look();
    scan_window->window.topmost(true);
    scan_window->window.set_layered(true);
    scan_window->window.visible(true);
    scan_window->window.refresh_all();
}

int32_t on_scan_choose_folder(int32_t, Handle widget, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
    if (code != NotifyCode::Click || !scan_window_open() || widget != scan_window->button.handle() ||
        scan_worker.busy())
        return 0;
    scan_window->window.topmost(false);
    scan_folder_path.clear();
    std::string folder =
        browse_for_folder(platform::utf8_to_gb18030("选择歌曲文件夹..."), read_setting("Player", "m_Path", ""),
                          platform::native_window_id(scan_window->window.hwnd()));
    if (scan_window_open()) scan_window->window.topmost(true);
    // The window may have closed, or a job begun, while the chooser was open.
    if (folder.empty() || !scan_window_open() || scan_worker.busy()) return 0;
    write_setting("Player", "m_Path", folder);
    scan_folder_path = folder;
    scan_thread(scan_group);
    return 0;
}

std::string browse_for_folder(std::string_view title, std::string_view initial_folder, uint64_t owner_x11_window) {
    browse_initial_dir = initial_folder;
    platform::ChooserRequest request{
        .title = platform::gb18030_to_utf8(title.empty() ? platform::utf8_to_gb18030("请选择一个文件夹")
                                                         : std::string(title)),
        .initial_folder = platform::gb18030_to_utf8(browse_initial_dir),
        .filters = {},
        .parent_x11_window = owner_x11_window};
    std::vector<std::string> paths = chosen_paths(platform::choose_folder(request, chooser_places()));
    return paths.empty() ? std::string() : paths.front();
}

void scan_thread(int32_t group) {
    if (!scan_window_open()) return;
    bool subfolders = scan_window->options[0].state() != 0;
    bool include_hidden = scan_window->options[1].state() != 0;
    scan_folder(scan_folder_path, split_scan_patterns(), include_hidden, subfolders, group);
}

bool scan_folder(std::string_view folder, const std::vector<std::string>& patterns, bool include_hidden,
                 bool subfolders, int32_t group) {
    AddingJob job;
    job.folder = platform::gb18030_to_utf8(folder);
    job.options = {.patterns = patterns, .include_hidden = include_hidden, .subfolders = subfolders};
    std::string folder_text(folder);
    start_adding(
        std::move(job), group,
        [](const std::string& last_added, const AddCounts& counts) {
            if (!last_added.empty()) set_scan_status(platform::utf8_to_gb18030("正在处理：") + last_added);
            set_scan_count(std::to_string(counts.added));
        },
        [folder_text](const AddCounts& counts, const AddingJobEnd& end) {
            group_operation(GroupOp::Refresh);
            set_scan_status(end.folder_unreadable ? unreadable_folder_text(folder_text) : scan_summary_text(counts));
            show_scan_look();
        });
    set_scan_count("0");
    show_scan_look();
    return true;
}

void set_scan_status(std::string_view text) {
    if (scan_window_open()) scan_window->status_labels[0].set_text(make_wide_text(text));
}

void set_scan_count(std::string_view text) {
    if (scan_window_open()) scan_window->status_labels[1].set_text(make_wide_text(text));
}

void show_scan_look() {
    if (!scan_window_open()) return;
    ScanWindowParts& parts = *scan_window;
    bool busy = scan_worker.busy();
    parts.button.set_text_ansi(platform::utf8_to_gb18030(busy ? "请稍后.." : "选择目录"));
    parts.button.disabled(busy);
    for (ToggleButton& option : parts.options) option.visible(!busy);
    parts.status_labels[1].visible(busy);
}
