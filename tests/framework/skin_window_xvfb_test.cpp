// A skinned window on a real X server: shown, dragged by its caption and
// closed by its close button, all through real pointer input.
#include "framework/skin_window.h"

#include "framework/skin_resources.h"
#include "framework/toolkit_defaults.h"
#include "platform/window/sdl2/sdl2_backend.h"
#include "platform/window/window_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// Last: Xlib's macros would otherwise clash with the names above.
#include "platform/window/xvfb_session.h"

using namespace platform;

namespace {

TEST(SkinWindowOnXvfb, ShownDraggedAndClosedByRealInput) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(480, 360, false));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(x.run("xdotool mousemove 470 350"));
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    set_standard_toolkit_defaults();
    for (int state = 1; state <= 3; ++state) {
        skin_resources.caption_images[1][state] = std::make_unique<Image>(30, 20);
        skin_resources.caption_images[1][state]->clear(0xFF2040A0);
    }

    {
        SkinWindow window;
        ASSERT_TRUE(window.create({.rect = Rect{40, 40, 300, 200}, .style = 2, .background_colour = 0x00C000}));
        window.set_layered(true);
        window.visible(true);
        window.redraw();
        // Shown: the green background reaches the screen.
        int w = 0, h = 0;
        ASSERT_TRUE(pump_until([&] {
            std::vector<uint32_t> shown = x.screen(w, h);
            return !shown.empty() && ((shown[size_t(140) * w + 190] >> 8) & 0xFF) > 0x50;
        })) << "the window never appeared";

        // Drag by the caption: 60 right, 50 down.
        ASSERT_TRUE(x.run("xdotool mousemove 100 60 mousedown 1"));
        std::thread rest([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Equal steps: the window moves under the pointer by as much as the pointer moves.
            x.run("xdotool mousemove 130 85 sleep 0.2 mousemove 160 110 sleep 0.3 mouseup 1");
        });
        bool moved = pump_until([&] { return window.x() == 100 && window.y() == 90; });
        rest.join();
        EXPECT_TRUE(moved) << "at " << window.x() << "," << window.y();

        // Close: the first caption button sits at the right edge.
        const int32_t id = window.hwnd();
        const Rect close = window.caption_buttons()[0].rect;
        std::string click = "xdotool mousemove " + std::to_string(window.x() + close.x + 15) + " " +
                            std::to_string(window.y() + close.y + 10) + " sleep 0.1 click 1";
        ASSERT_TRUE(x.run(click));
        EXPECT_TRUE(pump_until([&] { return !is_window(id); }));
    }
    dispose_skin_images();
    stop_window_system();
}

// A layered window of one colour, shown.
bool show_layered(SkinWindow& window, const Rect& rect, ColourValue colour) {
    if (!window.create({.rect = rect, .style = 0, .background_colour = colour})) return false;
    window.set_layered(true);
    window.visible(true);
    window.redraw();
    return true;
}

// Nothing keeps a copy of what a window presented: uncovered, the window
// presents its picture again.
TEST(SkinWindowOnXvfb, AnUncoveredWindowShowsItsPictureAgain) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(480, 360, false));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    set_standard_toolkit_defaults();
    {
        int w = 0, h = 0;
        const auto shown_at = [&](int px, int py) {
            std::vector<uint32_t> shown = x.screen(w, h);
            return shown.empty() ? 0u : shown[size_t(py) * w + px] & 0xFFFFFFu;
        };
        const auto green = [](uint32_t p) { return ((p >> 8) & 0xFF) > 0x50 && ((p >> 16) & 0xFF) < 0x30; };
        const auto red = [](uint32_t p) { return ((p >> 16) & 0xFF) > 0x50 && ((p >> 8) & 0xFF) < 0x30; };
        SkinWindow window;
        ASSERT_TRUE(show_layered(window, {40, 40, 300, 200}, 0x00C000));
        ASSERT_TRUE(pump_until([&] { return green(shown_at(190, 140)); })) << "the window never appeared";

        SkinWindow cover;
        ASSERT_TRUE(show_layered(cover, {140, 100, 100, 80}, 0x0000C0));
        ASSERT_TRUE(pump_until([&] { return red(shown_at(190, 140)); })) << "the cover never appeared";
        cover.visible(false);
        EXPECT_TRUE(pump_until([&] { return green(shown_at(190, 140)); })) << "what the cover hid never came back";
    }
    stop_window_system();
}

}  // namespace
