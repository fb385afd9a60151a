// The spectrum panel and the level meter on a real X server with the SDL2
// backend, over a tone playing through SDL's disk audio driver: the bars and
// the meter's segments reach the framebuffer.
#include "framework/fonts.h"
#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "platform/window/sdl2/sdl2_backend.h"
#include "platform/window/window_system.h"
#include "playback/audio_engine.h"
#include "playback/level_meter.h"
#include "playback/spectrum_panel.h"
#include "temp_folder.h"
#include "test_tones.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

// Last: Xlib's macros would otherwise clash with the names above.
#include "platform/window/xvfb_session.h"

using namespace platform;

namespace {

// Serves the window system until `done` holds, for up to 30 s of real time.
bool serve_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        pump_pending();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool reddish(uint32_t p) { return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x80; }

TEST(PanelsOnXvfb, BarsMoveAndMeterSegmentsLightOverAPlayingTone) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(480, 360, false));
    TempFolder temp;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (temp.path() / "out.raw").c_str(), 1);
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    set_standard_toolkit_defaults();
    init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
    app_info.title = "Player";

    audio_engine.shutdown();  // an earlier test of this process may have used the null output
    audio_engine.use_manual_clock(false);
    ASSERT_TRUE(audio_engine.init(-1, 44100));
    EXPECT_FALSE(audio_engine.system().has_null_output()) << "the disk driver should open";
    player_state.channel = static_cast<int32_t>(audio_engine.open_stream({}, tone_wav(44100 * 20, 0.99, 1000)));
    player_state.source_type = static_cast<int32_t>(SongSource::P2P);
    ASSERT_NE(player_state.channel, 0);

    {
        SkinWindow window;
        ASSERT_TRUE(window.create({.rect = Rect{20, 20, 420, 300}, .style = 0, .background_colour = 0x202020}));
        window.visible(true);
        window.refresh_all();
        SpectrumPanel spectrum;
        LevelMeter meter;
        ASSERT_TRUE(spectrum.create(window.handle(), {0, 40, 299, 45}, {.peak_hold_ticks = 30}, 1));
        meter.create(window.handle(), {300, 30, 110, 260}, static_cast<int32_t>(LevelMeterMode::Columns), true);

        int w = 0, h = 0;
        // Bar 2 holds the tone (bins 22..27); its bottom lies at window (10, 80).
        auto bar_lit = [&] {
            std::vector<uint32_t> shown = x.screen(w, h);
            if (shown.empty()) return false;
            const uint32_t p = shown[size_t(20 + 80) * w + 20 + 10];
            return ((p >> 8) & 0xFF) > 0x90;  // green towards white
        };
        // Segment 1 of the left column: window (325, 264), colour 3.
        auto segment_lit = [&] {
            std::vector<uint32_t> shown = x.screen(w, h);
            return !shown.empty() && reddish(shown[size_t(20 + 264) * w + 20 + 325]);
        };
        ASSERT_TRUE(serve_until([&] { return !x.screen(w, h).empty(); }));
        EXPECT_FALSE(bar_lit());
        EXPECT_FALSE(segment_lit());

        audio_engine.play(static_cast<AudioEngine::Channel>(player_state.channel));
        spectrum.run_refresh(0);
        meter.run(0);
        EXPECT_TRUE(serve_until(bar_lit)) << "no bar reached the screen";
        EXPECT_TRUE(serve_until(segment_lit)) << "no meter segment reached the screen";

        spectrum.run_refresh(1);
        meter.run(1);
        EXPECT_TRUE(serve_until([&] { return !segment_lit(); }));
        meter.destroy();
        spectrum.destroy();
        window.destroy();
    }
    audio_engine.free_stream(static_cast<AudioEngine::Channel>(player_state.channel));
    player_state.channel = 0;
    audio_engine.shutdown();
    stop_window_system();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
