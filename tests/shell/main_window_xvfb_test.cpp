// The real player under Xvfb with a song-list file: its groups reach the
// screen, and a click on a group's header opens the group's rows.
#include "song_list_file.h"

#include "player_on_xvfb.h"

namespace {

// Where the song list lies on the screen, from the window's position: panel
// 1 at (5, 30), panel 4 at its origin, the song-list page at y 90.
struct ListOnScreen {
    int x = 0;
    int y = 0;
};

class MainWindowOnXvfb : public PlayerOnXvfb {
protected:
    ListOnScreen song_list_of(const std::string& window) {
        const auto [left, top] = window_origin(window);
        return {left + 5, top + 120};
    }
    // Pixels of the 260 x `height` band of the list from list y `top` whose
    // brightest channel passes 0xB0: text and glyphs on the dark list.
    int bright_pixels(const ListOnScreen& list, int top, int height) {
        int w = 0, h = 0;
        const std::vector<uint32_t> shown = x.screen(w, h);
        int count = 0;
        for (int y = list.y + top; y < list.y + top + height && y < h; ++y)
            for (int x_ = list.x; x_ < list.x + 260 && x_ < w; ++x_) {
                const uint32_t p = shown[size_t(y) * w + x_];
                if (std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) > 0xB0) ++count;
            }
        return count;
    }
};

}  // namespace

TEST_F(MainWindowOnXvfb, TheFileGroupsShowAndAClickOnAHeaderOpensItsRows) {
    for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
    ASSERT_TRUE(write_song_list_file(program.path(), {{"默认播放列表", 3}, {"我喜欢", 2}}));
    start_player();
    const std::string window = main_window_id();
    ASSERT_FALSE(window.empty());
    const ListOnScreen list = song_list_of(window);
    // Collapsed: the two headers (40 px each), nothing under them.
    ASSERT_TRUE(wait_for([&] { return bright_pixels(list, 40, 40) > 20; })) << "the second header never showed";
    EXPECT_GT(bright_pixels(list, 0, 40), 20);
    EXPECT_EQ(bright_pixels(list, 80, 100), 0);

    ASSERT_TRUE(click_in(window, 100, 140));
    // Open: three rows of 25 px push the second header down to y 115.
    EXPECT_TRUE(wait_for([&] { return bright_pixels(list, 120, 30) > 20; })) << "the rows never opened";
    EXPECT_GT(bright_pixels(list, 45, 65), 20);
}
