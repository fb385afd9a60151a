// Worker results and the main window's start: what a worker hands to the UI
// thread before create_main_window has returned waits until it has, in
// order; the song-list loader it starts fills song_list from the file.
#include "library/library_hooks.h"
#include "main_window_host.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

class ThreadedMainWindowStart : public MainWindowHost {};

}  // namespace

TEST_F(ThreadedMainWindowStart, WorkHandedOverBeforeTheWindowIsBuiltRunsAfterCreateMainWindowReturned) {
    bool returned = false;
    std::vector<std::pair<int, bool>> ran;  // (order, built and returned when it ran)
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i)
            library_hooks().post_to_ui_thread([&, i] { ran.emplace_back(i, returned && song_list.handle() != 0); });
    });
    worker.join();
    platform::pump_pending();
    EXPECT_TRUE(ran.empty());
    create_main_window();
    EXPECT_TRUE(ran.empty());
    returned = true;
    ASSERT_TRUE(serve_until([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}}));

    std::atomic<bool> later = false;
    std::thread([&] { library_hooks().post_to_ui_thread([&] { later = true; }); }).join();
    EXPECT_TRUE(serve_until([&] { return later.load(); }));
}

TEST_F(ThreadedMainWindowStart, TheLoaderFillsTheSongListFromTheFile) {
    ASSERT_TRUE(write_song_list_file(folder.path(), {{"默认播放列表", 300}, {"空", 0}, {"我喜欢", 2}}));
    create_main_window();
    ASSERT_TRUE(serve_until([] { return song_list.loaded() && song_list.group_count() == 3; }));
    EXPECT_EQ(song_list.group_name(1), platform::utf8_to_gb18030("默认播放列表"));
    EXPECT_EQ(song_list.group_name(3), platform::utf8_to_gb18030("我喜欢"));
    EXPECT_EQ(song_list.song_count(1), 300);
    EXPECT_EQ(song_list.song_count(2), 0);
    EXPECT_EQ(song_list.song_text(3, "title", 2), platform::utf8_to_gb18030("歌曲 2"));
    // The shell's hooks reach the list the loader filled.
    EXPECT_EQ(library_hooks().find_group(platform::utf8_to_gb18030("我喜欢")), 3);
}
