// A pop-up menu on a real X server: it opens at the pointer, a click on an
// item reaches the item handler, and a click outside reaches the menu
// window's hook as WM_KILLFOCUS.
#include "widgets/popup_menu.h"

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

TEST(PopupMenuOnXvfb, OpensAtThePointerReportsItemsAndHearsOutsideClicks) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(480, 360, false));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    struct Stop {
        ~Stop() { stop_window_system(); }
    } stop;
    set_standard_toolkit_defaults();
    {
        SkinWindow main_window;
        ASSERT_TRUE(main_window.create({.rect = Rect{20, 20, 300, 200}, .style = 0, .background_colour = 0x800000}));
        main_window.set_layered(true);
        main_window.visible(true);
        main_window.redraw();

        PopupMenu menu;
        ASSERT_TRUE(menu.create());
        menu.add_item("first");
        menu.add_item("second");
        std::vector<Handle> clicked;
        menu.set_item_handler([&](int32_t, Handle item, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
            if (code == NotifyCode::Click) clicked.push_back(item);
            return 0;
        });
        int kill_focus = 0;
        menu.set_window_hook([&](int32_t, uint32_t message, uintptr_t, intptr_t, intptr_t&) {
            if (message == WM_KILLFOCUS) {
                ++kill_focus;
                menu.hide_all();
            }
            return 0;
        });

        ASSERT_TRUE(x.run("xdotool mousemove 100 100"));
        ASSERT_TRUE(pump_until([] { return cursor_pos().x == 100 && cursor_pos().y == 100; }));
        menu.popup();
        EXPECT_EQ(menu.window().x(), 106);
        EXPECT_EQ(menu.window().y(), 94);
        // The menu's light first item reaches the screen beside the pointer (right of its text).
        int w = 0, h = 0;
        ASSERT_TRUE(pump_until([&] {
            std::vector<uint32_t> shown = x.screen(w, h);
            return !shown.empty() && (shown[size_t(110) * w + 256] & 0xFF) > 0xC0;
        })) << "the menu never appeared: " << std::hex << x.screen(w, h)[size_t(110) * w + 256] << " at "
             << std::dec << menu.window().x() << "," << menu.window().y() << " shown " << menu.window().visible();

        // A click on the second item (y 35..65 in the menu).
        ASSERT_TRUE(x.run("xdotool mousemove 160 144 sleep 0.1 click 1"));
        EXPECT_TRUE(pump_until([&] { return clicked.size() == 1; }));
        if (!clicked.empty()) {
            EXPECT_EQ(clicked[0], menu.item_handle(2));
        }

        // A click outside every window of the program.
        ASSERT_TRUE(x.run("xdotool mousemove 420 320 sleep 0.1 click 1"));
        EXPECT_TRUE(pump_until([&] { return kill_focus > 0; }));
        EXPECT_TRUE(pump_until([&] { return !menu.window().visible(); }));
    }
}

}  // namespace
