#include "library/scan_session.h"

#include <memory>

#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "platform/code_page.h"

namespace {

SongListPort& port_slot() {
    static SongListPort port;
    return port;
}

platform::ChooserPlaces& places_slot() {
    static platform::ChooserPlaces places;
    return places;
}

std::function<void(const BalloonText&)>& balloon_slot() {
    static std::function<void(const BalloonText&)> sink;
    return sink;
}

constexpr int32_t message_icon_exclamation = 48;

}  // namespace

void set_song_list_port(SongListPort port) { port_slot() = std::move(port); }
const SongListPort& song_list_port() { return port_slot(); }

void start_adding(AddingJob job, int32_t group, BatchDone on_batch_done, AddingDone on_done) {
    const SongListPort& port = song_list_port();
    for (std::string& path : port.all_paths()) job.known_paths.insert(std::move(path));
    auto adder = std::make_shared<RowAdder>(port, music_db, port.group_serial(group), scan_worker.probe());
    job.on_batch = [adder, on_batch_done = std::move(on_batch_done)](std::vector<FoundFile> batch) {
        std::string last;
        adder->add_batch(batch, [&](const std::string& path) { last = path; });
        if (on_batch_done) on_batch_done(last, adder->counts());
    };
    job.on_end = [adder, on_done = std::move(on_done)](const AddingJobEnd& end) {
        adder->count_failed(end.not_taken);
        if (on_done) on_done(adder->counts(), end);
    };
    scan_worker.enqueue(std::move(job));
}

void set_adding_balloon_sink(std::function<void(const BalloonText&)> sink) { balloon_slot() = std::move(sink); }

void show_adding_balloon(const BalloonText& balloon) {
    if (balloon_slot()) balloon_slot()(balloon);
}

void set_chooser_places(platform::ChooserPlaces places) { places_slot() = std::move(places); }
const platform::ChooserPlaces& chooser_places() { return places_slot(); }

std::vector<std::string> chosen_paths(const platform::ChooserAnswer& answer) {
    if (answer.result == platform::ChooserResult::NoChooser && library_hooks().show_message_box)
        library_hooks().show_message_box(platform::utf8_to_gb18030("提示"),
                                         platform::utf8_to_gb18030("打开对话框需要 xdg-desktop-portal 或 zenity。"),
                                         message_icon_exclamation, 1);
    std::vector<std::string> paths;
    if (answer.result != platform::ChooserResult::Chosen) return paths;
    for (const std::string& path : answer.paths) paths.push_back(platform::utf8_to_gb18030(path));
    return paths;
}
