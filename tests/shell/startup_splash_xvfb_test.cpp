// The real player's start as the user sees it under Xvfb: the start-up splash
// over the main window first, then, once the loading behind it is done, the
// main panels in its place.
#include "golden_picture.h"
#include "player_with_tray_host.h"
#include "platform/graphics/surface.h"

namespace {

class StartupOnXvfb : public PlayerWithTrayHost {
protected:
    // The main window's pixels as the screen shows them.
    platform::Surface main_window_picture(const std::string& window) {
        const auto [left, top] = window_origin(window);
        int w = 0, h = 0;
        const std::vector<uint32_t> shown = x.screen(w, h);
        platform::Surface picture(main_width, main_height);
        for (int y = 0; y < main_height && top + y < h; ++y)
            for (int x_ = 0; x_ < main_width && left + x_ < w; ++x_)
                picture.set_straight_pixel(x_, y, shown[size_t(top + y) * w + left + x_]);
        return picture;
    }
    // The splash: none of the panels' green, and its caption line (the
    // program's name or the day's greeting) light on the dark picture.
    bool splash_shown(const std::string& window) {
        if (green_share(window) > 0.05) return false;
        const platform::Surface picture = main_window_picture(window);
        int light = 0;
        for (int y = 370; y < 400; ++y)
            for (int x_ = 340; x_ < 670; ++x_) {
                const uint32_t p = picture.straight_pixel(x_, y);
                light += std::max({(p >> 16) & 255, (p >> 8) & 255, p & 255}) > 0xA0;
            }
        return light > 150;
    }
    // Whether the splash shows before the panels. The splash lasts about two
    // seconds of the player's timers, which a loaded machine can spend before
    // a picture is read: the player is stopped while each one is. It then
    // runs only between reads, so on a loaded machine its start takes many
    // times longer than alone: the wait is long.
    bool splash_before_panels(pid_t player, const std::string& window) {
        bool splash = false, panels = false;
        wait_for(
            [&] {
                kill(player, SIGSTOP);
                splash = splash_shown(window);
                panels = !splash && panels_shown(window);
                kill(player, SIGCONT);
                return splash || panels;
            },
            600);
        return splash;
    }
};

}  // namespace

TEST_F(StartupOnXvfb, TheSplashShowsFirstThenTheMainPanels) {
    for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
    ASSERT_TRUE(x.run("xdotool mousemove 1275 795"));  // the pointer off the window
    const pid_t player = start_player();
    const std::string window = main_window_id();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(splash_before_panels(player, window)) << "no splash";
    ASSERT_TRUE(wait_for([&] { return panels_shown(window); })) << "the panels never showed";
    EXPECT_FALSE(splash_shown(window));
    // The panels as drawn once they settled: the song list's empty text, the
    // search row, the transport bar. Only the date line changes by day.
    EXPECT_TRUE(wait_for([&] { return matches_golden("shell", "player_panels", main_window_picture(window)); }))
        << matches_golden("shell", "player_panels", main_window_picture(window));
}
