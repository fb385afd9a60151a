// A large scan beside a busy UI thread: the worker walks and probes while
// the UI thread plays a song, edits the song lists and writes music_db
// between the batches it applies (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include "library/library_hooks.h"
#include "library/scan_fixture.h"
#include "library/scan_session.h"
#include "library/scan_window.h"
#include "platform/audio/audio_system.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

namespace {

using scan_test::FakeSongList;
using scan_test::put_file;

TEST(ThreadedScanBesideTheUi, TwoThousandFilesWhileTheListIsEdited) {
    TempFolder music;
    const std::string wav = silent_wav(1, 100);
    for (int folder = 0; folder < 50; ++folder)
        for (int file = 0; file < 40; ++file)
            put_file(music.path() / ("f" + std::to_string(folder)) / ("s" + std::to_string(file) + ".wav"), wav);
    put_file(music.path() / "playing.wav", silent_wav(30, 8000));

    ASSERT_NE(platform::start_headless_window_system({}), nullptr);
    platform::AudioSystem audio;
    ASSERT_TRUE(audio.init(0, 44100, platform::ClockMode::Manual));
    platform::ChannelHandle channel = audio.open_file(music.path() / "playing.wav");
    ASSERT_TRUE(audio.play(channel, true));
    scan_worker.set_probe([&audio](const std::filesystem::path& path) { return audio.probe_duration(path); });

    music_db.open(std::nullopt, std::nullopt);
    auto list = std::make_unique<FakeSongList>(&music_db);
    list->add_group("GROUPA", {1, 2, 3});
    list->add_group("GROUPB", {1});
    set_song_list_port(list->port());
    LibraryHooks hooks;
    hooks.post_to_ui_thread = [](std::function<void()> work) { platform::post_to_ui(std::move(work)); };
    install_library_hooks(hooks);

    scan_folder(music.path().string(), split_scan_patterns(), true, true, 1);
    int edits = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (scan_worker.busy() && std::chrono::steady_clock::now() < deadline) {
        platform::pump_pending();
        // The UI thread's own work meanwhile: playing, and edits of another group.
        audio.advance_ms(10);
        audio.set_volume(channel, static_cast<float>(edits % 10) / 10);
        NewSongRow row{.id = 100 + edits, .title = "t", .artist = "a", .duration = "00:01",
                       .path = "/ui/" + std::to_string(edits) + ".mp3"};
        insert_song_row(music_db, "GROUPB", row);
        list->groups[1].songs.push_back(row);
        if (edits % 3 == 0) {
            music_db.exec_bound("DELETE FROM GROUPB WHERE ID = ?1", {list->groups[1].songs.front().id});
            list->groups[1].songs.erase(list->groups[1].songs.begin());
        }
        ++edits;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(scan_worker.busy());
    EXPECT_EQ(list->ids(1).size(), 2004u);
    EXPECT_EQ(list->table_rows(1).size(), 2004u);
    EXPECT_EQ(list->table_rows(2).size(), list->groups[1].songs.size());
    EXPECT_EQ(list->groups[0].songs[3].duration, "00:30");  // the playing file is probed like the rest
    EXPECT_EQ(list->groups[0].songs.back().duration, "00:01");
    EXPECT_GT(edits, 0);

    scan_worker.set_probe({});
    install_library_hooks({});
    set_song_list_port({});
    list.reset();
    music_db.close();
    audio.shutdown();
    platform::stop_window_system();
}

}  // namespace
