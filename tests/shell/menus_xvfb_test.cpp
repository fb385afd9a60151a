// The real player's pop-up menus under Xvfb: each menu is a window of its
// own, 170 pixels wide, found by its height and clicked by its items'
// places (5 pixels above the first item, items 30 high, separators 3).
#include "song_list_file.h"

#include "player_on_xvfb.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int menu_width = 170;
constexpr int song_menu_height = 163;  // five items and a separator
constexpr int main_menu_height = 193;  // six items and a separator
constexpr int play_mode_menu_height = 160;
constexpr int message_box_width = 378, message_box_height = 186;

// The middle of a menu's item below these items and separators.
constexpr int item_middle(int items_before, int separators_before) {
    return 5 + 30 * items_before + 3 * separators_before + 15;
}

// Client places in the main window (its 5-pixel frame included): the song
// list from (5, 120) with 40-pixel group headers and 25-pixel rows, the
// caption's menu button, and the play-mode button on the bottom bar.
constexpr int list_left = 5, list_top = 120, list_width = 260;
constexpr int menu_button_x = 962, menu_button_y = 17;
constexpr int play_mode_button_x = 857, play_mode_button_y = 600;

using PixelTest = std::function<bool(uint32_t)>;

// Yellow row text (colour 65535) over the list, and white text.
bool yellow(uint32_t p) { return (p >> 16 & 0xFF) > 0x90 && (p >> 8 & 0xFF) > 0x90 && (p & 0xFF) < 0x70; }
bool bright(uint32_t p) { return std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) > 0xB0; }

class MenusOnXvfb : public PlayerOnXvfb {
protected:
    void SetUp() override {
        PlayerOnXvfb::SetUp();
        if (IsSkipped()) return;
        for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
        ASSERT_TRUE(write_song_list_file(program.path(), {{"默认播放列表", 3}, {"我喜欢", 2}}));
    }

    // Started, with its two group headers drawn: the loading behind the
    // splash may take minutes in a sanitizer build on a busy machine.
    std::string start_with_list() {
        start_player();
        const std::string window = main_window_id();
        if (window.empty()) return {};
        origin = window_origin(window);
        const bool drawn =
            wait_for([&] { return pixels(list_left, list_top + 40, list_width, 40, bright) > 20; });
        return drawn ? window : std::string();
    }

    // The shown menu of this height, waited for.
    std::string shown_menu(int height) {
        std::string menu;
        wait_for([&] { return !(menu = shown_window_sized(menu_width, height)).empty(); });
        return menu;
    }
    bool menu_closed(int height) {
        return wait_for([&] { return shown_window_sized(menu_width, height).empty(); });
    }

    // Pixels passing `test` in a rectangle of the main window's client area.
    int pixels(int left, int top, int width, int height, const PixelTest& test) {
        int w = 0, h = 0;
        const std::vector<uint32_t> shown = x.screen(w, h);
        int count = 0;
        for (int y = origin.second + top; y < origin.second + top + height && y < h; ++y)
            for (int x_ = origin.first + left; x_ < origin.first + left + width && x_ < w; ++x_)
                if (y >= 0 && x_ >= 0 && test(shown[size_t(y) * w + x_])) ++count;
        return count;
    }
    // Yellow pixels of row `song` of the first group, opened.
    int yellow_in_row(int song) { return pixels(list_left, list_top + 40 + 25 * (song - 1), list_width, 25, yellow); }

    // The client pixels of a rectangle, for comparing pictures.
    std::vector<uint32_t> picture(int left, int top, int width, int height) {
        std::vector<uint32_t> out;
        int w = 0, h = 0;
        const std::vector<uint32_t> shown = x.screen(w, h);
        for (int y = origin.second + top; y < origin.second + top + height && y < h; ++y)
            for (int x_ = origin.first + left; x_ < origin.first + left + width && x_ < w; ++x_)
                out.push_back(shown[size_t(y) * w + x_]);
        return out;
    }

    std::pair<int, int> origin;
};

}  // namespace

TEST_F(MenusOnXvfb, TheRowMenusHighlightColoursTheRowAndTheColourOutlivesARestart) {
    std::string window = start_with_list();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(click_in(window, 100, list_top + 20));  // the first group opens
    ASSERT_TRUE(wait_for([&] { return pixels(list_left, list_top + 40, list_width, 75, bright) > 60; }));
    EXPECT_EQ(yellow_in_row(2), 0);

    ASSERT_TRUE(click_in(window, 100, list_top + 40 + 25 + 12, 3));
    const std::string menu = shown_menu(song_menu_height);
    ASSERT_FALSE(menu.empty()) << "no row menu";
    ASSERT_TRUE(click_in(menu, 85, item_middle(4, 1)));  // "特显"
    EXPECT_TRUE(menu_closed(song_menu_height));
    EXPECT_TRUE(wait_for([&] { return yellow_in_row(2) > 20; })) << "the row was not highlighted";
    EXPECT_EQ(yellow_in_row(1) + yellow_in_row(3), 0);

    const pid_t first = started.back();
    kill(first, SIGTERM);
    ASSERT_EQ(exit_code(first), 0);
    window = start_with_list();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(click_in(window, 100, list_top + 20));
    EXPECT_TRUE(wait_for([&] { return yellow_in_row(2) > 20; })) << "the highlight was lost";
    EXPECT_EQ(yellow_in_row(1) + yellow_in_row(3), 0);
}

TEST_F(MenusOnXvfb, TheCaptionMenuButtonOpensTheMainMenuAndAboutOpensTheAboutWindow) {
    const std::string window = start_with_list();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(click_in(window, menu_button_x, menu_button_y));
    const std::string menu = shown_menu(main_menu_height);
    ASSERT_FALSE(menu.empty()) << "no main menu";
    ASSERT_TRUE(click_in(menu, 85, item_middle(5, 1)));  // "关于"
    EXPECT_TRUE(menu_closed(main_menu_height));
    std::string about;
    EXPECT_TRUE(wait_for([&] { return !(about = shown_window_titled("关于")).empty(); })) << "no about window";
}

TEST_F(MenusOnXvfb, SingleRepeatFromThePlayModeMenuShowsItsPictureOnTheButton) {
    const std::string window = start_with_list();
    ASSERT_FALSE(window.empty());
    const int left = play_mode_button_x - 13, top = play_mode_button_y - 13;
    const auto button = [&] { return picture(left, top, 26, 26); };
    // The stored mode of a first start is single repeat; its white picture
    // shows once the bottom bar does.
    ASSERT_TRUE(wait_for([&] { return pixels(left, top, 26, 26, bright) > 10; }));
    const std::vector<uint32_t> repeat_one = button();
    const auto choose = [&](int item) {
        if (!click_in(window, play_mode_button_x, play_mode_button_y)) return false;
        const std::string menu = shown_menu(play_mode_menu_height);
        return !menu.empty() && click_in(menu, 85, item_middle(item - 1, 0)) && menu_closed(play_mode_menu_height) &&
               x.run("xdotool mousemove --window " + window + " 500 400");  // off the button: its normal picture
    };
    ASSERT_TRUE(choose(1));  // "歌单循环"
    EXPECT_TRUE(wait_for([&] { return button() != repeat_one; })) << "the list-loop picture never showed";
    ASSERT_TRUE(choose(3));  // "单曲循环"
    EXPECT_TRUE(wait_for([&] { return button() == repeat_one; })) << "the single-repeat picture never came back";
}

// A row's delete box closed with Esc, twice: the program asks nothing of the
// X server about a window already gone (the X errors it meets are logged on
// its output), and ends normally.
TEST_F(MenusOnXvfb, TwoDeleteBoxesClosedWithEscLeaveNoXError) {
    output_file = tools.path() / "output";
    const std::string window = start_with_list();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(click_in(window, 100, list_top + 20));  // the first group opens
    ASSERT_TRUE(wait_for([&] { return pixels(list_left, list_top + 40, list_width, 75, bright) > 60; }));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(click_in(window, 100, list_top + 40 + 25 + 12, 3));
        const std::string menu = shown_menu(song_menu_height);
        ASSERT_FALSE(menu.empty()) << "no row menu";
        ASSERT_TRUE(click_in(menu, 85, item_middle(2, 0)));  // "删除"
        ASSERT_TRUE(wait_for([&] { return !shown_window_sized(message_box_width, message_box_height).empty(); }))
            << "no delete box";
        ASSERT_TRUE(x.run("xdotool key Escape"));
        ASSERT_TRUE(wait_for([&] { return shown_window_sized(message_box_width, message_box_height).empty(); }))
            << "Esc left the box open";
    }
    const pid_t player = started.back();
    kill(player, SIGTERM);
    EXPECT_EQ(exit_code(player), 0);
    const std::string output = read_text(output_file);
    EXPECT_EQ(output.find("X error"), std::string::npos) << output;
}
