// The seek bar and the volume control on a real X server, in a small window
// of their own: a knob dragged by real pointer input, and the volume panel
// opened by hovering the speaker, read back from the framebuffer.
#include "playback/seek_bar.h"
#include "playback/volume_control.h"

#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "platform/window/sdl2/sdl2_backend.h"
#include "platform/window/window_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

// Last: Xlib's macros would otherwise clash with the names above.
#include "platform/window/xvfb_session.h"

using namespace platform;

namespace {

// Up to thirty seconds: the X server and xdotool keep their own pace under load.
bool pump_long_until(const std::function<bool()>& done) {
    for (int round = 0; round < 10; ++round)
        if (pump_until(done)) return true;
    return false;
}

TEST(SeekBarOnXvfb, KnobDraggedToTheMiddleAndVolumePanelOpened) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(1100, 300, false));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(x.run("xdotool mousemove 1090 290"));
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    set_standard_toolkit_defaults();
    {
        // The window at (20, 20); the bar at (30, 200) on the screen, the
        // speaker's panel over (1035, 30).
        SkinWindow window;
        ASSERT_TRUE(window.create({.rect = Rect{20, 20, 1060, 240}, .style = 0, .background_colour = 0x402010}));
        SeekBar bar;
        ASSERT_TRUE(bar.create(window.handle(), Rect{10, 180, 1000, 40}, {.maximum = 1000}));
        int32_t releases = 0, reports = 0;
        bar.set_event_callback([&](int32_t, Handle, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
            releases += code == NotifyCode::LeftUp;
            reports += code == NotifyCode::ValueChanged;
            return 0;
        });
        VolumeControl volume;
        ASSERT_TRUE(volume.create(window.handle(), Rect{1015, 10, 40, 160}, 50));
        window.set_layered(true);
        window.visible(true);
        window.redraw();
        int w = 0, h = 0;
        const auto red_at = [&](int sx, int sy) {
            const std::vector<uint32_t> shown = x.screen(w, h);
            return shown.empty() ? -1 : static_cast<int>((shown[size_t(sy) * w + sx] >> 16) & 0xFF);
        };
        const int track_x = 20 + 1015 + 19, track_y = 20 + 10 + 40;  // the volume track above the knob
        ASSERT_TRUE(pump_long_until([&] {
            const int red = red_at(track_x, track_y);
            return red >= 0 && red < 0x30;
        })) << "the window never appeared";

        // Grab the knob 8 pixels in and drag it 500 pixels right.
        std::atomic<bool> dragged{false};
        std::thread drag([&] {
            x.run(
                "xdotool mousemove 38 220 sleep 0.2 mousedown 1 sleep 0.2 mousemove 200 220 sleep 0.1 "
                "mousemove 400 221 sleep 0.1 mousemove 538 220 sleep 0.3 mouseup 1");
            dragged = true;
        });
        const bool released = pump_long_until([&] { return dragged && releases > 0; });
        drag.join();
        EXPECT_TRUE(released);
        EXPECT_NEAR(bar.value(), 500, 3);
        EXPECT_GT(reports, 0);

        ASSERT_TRUE(x.run("xdotool mousemove 1050 170"));
        EXPECT_TRUE(pump_long_until([&] { return volume.panel_open() && red_at(track_x, track_y) > 0x60; }))
            << "the panel never showed: red " << red_at(track_x, track_y);
    }
    stop_window_system();
}

}  // namespace
