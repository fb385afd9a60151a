#include "framework/window_transition.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/window/headless/headless_backend.h"

namespace {

using platform::HeadlessBackend;

constexpr uint32_t kTransitionTimer = 103;

class WindowTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = platform::start_headless_window_system();
        ASSERT_NE(screen, nullptr);
        platform::WindowClass layered_class;
        layered_class.name = "transition";
        platform::register_class(layered_class);
        platform::WindowSpec window_spec;
        window_spec.class_name = "transition";
        window_spec.rect = {100, 50, 40, 30};
        window_spec.layered = true;
        window = platform::create_window(window_spec);
        picture = platform::Surface(40, 30);
        picture.clear(0xFF336699u);
        platform::show_window(window, platform::SW_SHOW);
    }
    void TearDown() override { platform::stop_window_system(); }

    // Runs the animation as a window does: one step per tick of its 16 ms timer.
    void animate(TransitionKind kind, bool showing, uint8_t opacity) {
        transition.prepare(window, picture, opacity);
        screen->clear_captures();
        platform::set_window_proc(window, [&](platform::WindowId w, uint32_t m, uintptr_t wp, intptr_t) -> intptr_t {
            if (m == platform::WM_TIMER && wp == kTransitionTimer && transition.step(kind, showing, counter, phase)) {
                platform::kill_timer(w, kTransitionTimer);
                ++finished;
            }
            return 0;
        });
        platform::set_timer(window, kTransitionTimer, kDefaultTransitionIntervalMs);
        screen->run_for(1000);
    }

    std::vector<int> alphas() const {
        std::vector<int> out;
        for (const auto& c : screen->captures()) out.push_back(c.alpha);
        return out;
    }

    HeadlessBackend* screen = nullptr;
    platform::WindowId window = 0;
    platform::Surface picture;
    WindowTransition transition;
    int32_t counter = 0, phase = 0;
    int finished = 0;
};

std::vector<int> fade_in_alphas() {
    std::vector<int> out;
    for (int c = 10; c <= 250; c += 10) out.push_back(c);
    out.push_back(255);
    return out;
}

TEST_F(WindowTransitionTest, FadeInRisesByTenEverySixteenMilliseconds) {
    animate(TransitionKind::Fade, true, 255);
    EXPECT_EQ(alphas(), fade_in_alphas());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(counter, 0);
    const auto& captures = screen->captures();
    EXPECT_EQ(captures[1].time_ms - captures[0].time_ms, 16);
    for (const auto& c : captures) {
        EXPECT_EQ(c.rect.x, 100);
        EXPECT_EQ(c.rect.w, 40);
    }
    EXPECT_EQ(captures.back().picture.pixel(5, 5), 0xFF336699u);
}

TEST_F(WindowTransitionTest, FadeInIsRelativeToTheTargetOpacity) {
    animate(TransitionKind::Fade, true, 128);
    ASSERT_EQ(alphas().size(), 26u);
    EXPECT_EQ(alphas().front(), 5);  // 128 x 10 / 255 = 5.02
    EXPECT_EQ(alphas().back(), 128);
}

TEST_F(WindowTransitionTest, FadeOutFallsToNothingInTwentySixSteps) {
    animate(TransitionKind::Fade, false, 255);
    const auto a = alphas();
    ASSERT_EQ(a.size(), 26u);
    EXPECT_EQ(a.front(), 245);
    EXPECT_EQ(a[24], 5);
    EXPECT_EQ(a.back(), 0);
}

TEST_F(WindowTransitionTest, SlideInFromTheLeftArrivesAtItsPlace) {
    animate(TransitionKind::SlideFromLeft, true, 255);
    const auto& captures = screen->captures();
    ASSERT_EQ(captures.size(), 26u);
    EXPECT_EQ(captures.front().rect.x, 61);  // 100 - 38.43
    EXPECT_EQ(captures.back().rect.x, 100);
    EXPECT_EQ(alphas(), fade_in_alphas());
}

TEST_F(WindowTransitionTest, SlidesMoveOneCoordinateEachWay) {
    struct Case {
        TransitionKind kind;
        int first_x, first_y;
    } cases[] = {
        {TransitionKind::SlideFromRight, 138, 50},
        {TransitionKind::SlideFromTop, 100, 11},
        {TransitionKind::SlideFromBottom, 100, 88},
    };
    for (const Case& c : cases) {
        counter = phase = 0;
        animate(c.kind, true, 255);
        ASSERT_FALSE(screen->captures().empty());
        EXPECT_EQ(screen->captures().front().rect.x, c.first_x) << static_cast<int>(c.kind);
        EXPECT_EQ(screen->captures().front().rect.y, c.first_y) << static_cast<int>(c.kind);
        EXPECT_EQ(screen->captures().back().rect.x, 100);
    }
}

TEST_F(WindowTransitionTest, SlideOutEndsFortyPixelsOffThenPutsTheWindowBack) {
    animate(TransitionKind::SlideFromRight, false, 255);
    const auto& captures = screen->captures();
    ASSERT_EQ(captures.size(), 27u);  // 26 steps and the quiet move back
    EXPECT_EQ(captures[25].rect.x, 140);
    EXPECT_EQ(captures[25].alpha, 0);
    EXPECT_EQ(captures.back().rect.x, 100);
    EXPECT_EQ(captures.back().alpha, 0);
    EXPECT_EQ(platform::window_rect(window).x, 100);
}

TEST_F(WindowTransitionTest, ZoomShowSwellsAtHalfOpacityThenSettles) {
    animate(TransitionKind::Zoom, true, 255);
    EXPECT_EQ(alphas(), (std::vector<int>{12, 25, 38, 51, 63, 76, 89, 102, 114, 127, 153, 178, 204, 229, 255}));
    const auto& captures = screen->captures();
    EXPECT_EQ(captures[9].rect.x, 90);  // 10 pixels out on every side
    EXPECT_EQ(captures[9].rect.w, 60);
    EXPECT_EQ(captures[9].rect.h, 50);
    EXPECT_EQ(captures.back().rect.x, 100);
    EXPECT_EQ(captures.back().rect.w, 40);
    // The snapshot is stretched into the swollen frame.
    EXPECT_EQ(captures[9].picture.pixel(55, 45), 0xFF336699u);
    EXPECT_FALSE(transition.zooming());
    EXPECT_EQ(phase, 2);
}

TEST_F(WindowTransitionTest, ZoomHideFadesFromTheTargetOpacityToNothing) {
    animate(TransitionKind::Zoom, false, 200);
    std::vector<int> expected;
    for (int c = 1; c <= 10; ++c) expected.push_back(200 - 10 * c);
    for (int c = 9; c >= 0; --c) expected.push_back(10 * c);
    EXPECT_EQ(alphas(), expected);
    counter = phase = 0;
    animate(TransitionKind::Zoom, false, 255);
    EXPECT_EQ(alphas().front(), 242);
    EXPECT_EQ(alphas().back(), 0);
}

TEST_F(WindowTransitionTest, ADeferredCopyIsTakenAtTheFirstStepOrWhenAsked) {
    for (const bool first_step : {true, false}) {
        SCOPED_TRACE(first_step ? "at the first step" : "when asked");
        picture.clear(0xFF336699u);
        transition.prepare(window, picture, 255, SnapshotTime::AfterFirstStep);
        EXPECT_TRUE(transition.snapshot().empty());
        screen->clear_captures();
        if (first_step) {
            EXPECT_FALSE(transition.step_fade_in(counter));
        }
        transition.take_deferred_snapshot();
        picture.clear(0xFF00FF00u);
        EXPECT_EQ(transition.snapshot().pixel(3, 3), 0xFF336699u);
        EXPECT_FALSE(transition.step_fade_in(counter));
        for (const auto& c : screen->captures()) EXPECT_EQ(c.picture.pixel(3, 3), 0xFF336699u);
        counter = 0;
    }
}

TEST_F(WindowTransitionTest, AZoomStepWithoutAPhaseStartsAfresh) {
    transition.prepare(window, picture);
    counter = 5;
    phase = 0;
    EXPECT_FALSE(transition.step_zoom_show(counter, phase));
    EXPECT_EQ(phase, 1);
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(transition.zooming());
}

TEST_F(WindowTransitionTest, PrepareAgainReplacesTheSnapshot) {
    transition.prepare(window, picture);
    platform::Surface other(40, 30);
    other.clear(0xFF00FF00u);
    EXPECT_TRUE(transition.prepare(window, other, 90));
    EXPECT_EQ(transition.snapshot().pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(transition.target_opacity(), 90);
    EXPECT_EQ(transition.window_rect(), make_rect(100, 50, 40, 30));
    transition.discard();
    EXPECT_EQ(transition.window(), 0);
    EXPECT_TRUE(transition.snapshot().empty());
}

TEST_F(WindowTransitionTest, AWindowClosedMidwayStopsTheAnimationCleanly) {
    transition.prepare(window, picture);
    EXPECT_FALSE(transition.step_zoom_hide(counter, phase));
    platform::destroy_window(window);
    EXPECT_TRUE(transition.step_zoom_hide(counter, phase));
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(phase, 0);
    EXPECT_FALSE(transition.zooming());
    EXPECT_TRUE(transition.step_fade_in(counter));
}

TEST_F(WindowTransitionTest, KindNoneIsDoneAtOnce) {
    transition.prepare(window, picture);
    EXPECT_TRUE(transition.step(TransitionKind::None, true, counter, phase));
    EXPECT_TRUE(screen->captures().empty());
}

}  // namespace
