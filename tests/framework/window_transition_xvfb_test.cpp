// A fade shown by the SDL2 backend on a private Xvfb with a compositor: the
// screen halfway through must match what the headless backend composes for
// the same step, half-transparent pixels blending with the window behind.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/window_transition.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/sdl2/sdl2_backend.h"
#include "platform/window/xvfb_session.h"

namespace {

constexpr int kScreenW = 240, kScreenH = 160;
constexpr int kSteps = 13;  // alpha 130 of 255

// A green opaque window and, over it, a layered one faded in for kSteps ticks:
// opaque white above, half-transparent red below.
void fade_scene_in() {
    platform::WindowClass scene_class;
    scene_class.name = "fade";
    platform::register_class(scene_class);
    platform::WindowSpec back_spec;
    back_spec.class_name = "fade";
    back_spec.rect = {10, 10, 120, 100};
    const platform::WindowId back = platform::create_window(back_spec);
    platform::show_window(back, platform::SW_SHOW);
    platform::Surface green(120, 100);
    green.clear(0xFF00A000u);
    platform::present_area(back, green, {0, 0, 120, 100});

    platform::WindowSpec front_spec;
    front_spec.class_name = "fade";
    front_spec.rect = {60, 40, 100, 80};
    front_spec.layered = true;
    const platform::WindowId front = platform::create_window(front_spec);
    platform::Surface picture(100, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) picture.set_pixel(x, y, y < 40 ? 0xFFFFFFFFu : 0x80800000u);
    platform::show_window(front, platform::SW_SHOW);
    WindowTransition transition;
    transition.prepare(front, picture);
    int32_t counter = 0, phase = 0;
    for (int i = 0; i < kSteps; ++i) transition.step(TransitionKind::Fade, true, counter, phase);
}

int channel_gap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 24; shift += 8)
        gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return gap;
}

TEST(WindowTransitionOnXvfb, HalfwayThroughAFadeTheScreenMatchesTheHeadlessFrame) {
    if (!platform::XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    platform::XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, true));
    ASSERT_TRUE(x.run("xdotool mousemove 235 155"));  // the pointer sprite out of the way
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(platform::start_window_system(platform::make_sdl2_backend()));
    fade_scene_in();

    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    auto at = [&](int px, int py) { return shown[static_cast<size_t>(py) * w + px]; };
    bool appeared = false;
    for (int i = 0; i < 300 && !appeared; ++i) {
        platform::pump_pending();
        shown = x.screen(w, h);
        appeared = w == kScreenW && !shown.empty() && channel_gap(at(150, 50), at(200, 5)) > 0x30;
        if (!appeared) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(appeared) << "the faded window never appeared";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shown = x.screen(w, h);
    const uint32_t background = at(200, 5);
    platform::stop_window_system();

    platform::HeadlessOptions options;
    options.screen = {0, 0, kScreenW, kScreenH};
    platform::HeadlessBackend* headless = platform::start_headless_window_system(options);
    ASSERT_NE(headless, nullptr);
    fade_scene_in();
    const platform::Surface composed = headless->compose_screen(background);
    platform::stop_window_system();

    int worst = 0;
    for (int py = 0; py < kScreenH; py += 3)
        for (int px = 0; px < kScreenW; px += 3) worst = std::max(worst, channel_gap(at(px, py), composed.pixel(px, py)));
    EXPECT_LE(worst, 4);
    // The half-transparent red over the green window shows both.
    const uint32_t blended = at(100, 100);
    EXPECT_GT((blended >> 16) & 0xFF, 0x20u);
    EXPECT_GT((blended >> 8) & 0xFF, 0x40u);
}

}  // namespace
