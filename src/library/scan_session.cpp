#include "library/scan_session.h"

#include <memory>

#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "platform/code_page.h"

namespace {

SongListPort& port_slot() {
    static SongListPort port = song_list_port_of(song_list);
    return port;
}

platform::ChooserPlaces& places_slot() {
    static platform::ChooserPlaces places;
    return places;
}

constexpr int32_t message_icon_exclamation = 48;

}  // namespace

SongListPort song_list_port_of(SongListView& list) {
    return {
        .group_serial = [&list](int32_t group) { return list.group_serial(group); },
        .group_by_serial = [&list](uint64_t serial) { return list.group_by_serial(serial); },
        .song_count = [&list](int32_t group) { return list.song_count(group); },
        .group_table = [&list](int32_t group) { return list.group_table(group); },
        .has_song_path =
            [&list](const std::string& path) {
                int32_t group = 0, song = 0;
                return list.find_song_by_path(path, group, song);
            },
        .add_song =
            [&list](int32_t group, const NewSongRow& row) {
                list.add_song(group, {.id = row.id,
                                      .title = row.title,
                                      .artist = row.artist,
                                      .duration = row.duration,
                                      .path = row.path,
                                      .album = unknown_album,
                                      .kind = 1,
                                      .last_played = "",
                                      .note = ""});
            },
        .path_hashes =
            [&list] {
                std::vector<uint64_t> hashes;
                hashes.reserve(static_cast<size_t>(list.total_song_count()));
                for (int32_t group = 1; group <= list.group_count(); ++group)
                    for (int32_t song = 1; song <= list.song_count(group); ++song)
                        hashes.push_back(path_hash(list.song_text(group, "path", song)));
                return hashes;
            },
    };
}

void set_song_list_port(SongListPort port) {
    port_slot() = port.group_serial ? std::move(port) : song_list_port_of(song_list);
}
const SongListPort& song_list_port() { return port_slot(); }

void start_adding(AddingJob job, int32_t group, BatchDone on_batch_done, AddingDone on_done) {
    const SongListPort& port = song_list_port();
    job.known_path_hashes = port.path_hashes();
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
