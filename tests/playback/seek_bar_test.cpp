#include "playback/seek_bar.h"

#include "framework/window_proc.h"
#include "golden_picture.h"
#include "playback/loading_ring_strip.h"
#include "widgets/control_host.h"
#include "widgets/notices.h"
#include "widgets/widget_drawing.h"

#include <algorithm>

namespace {

// A strip of three 20 x 30 frames with 1-pixel gaps: red, white, blue.
std::string three_frame_strip() {
    Image strip(62, 30);
    const uint32_t colours[3] = {0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF};
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 20; ++x) strip.set_straight_pixel(f * 21 + x, y, colours[f]);
    return image_to_bytes(&strip);
}

// A 1100 x 300 window at (50, 100) with a 1000 x 40 bar at (20, 40) over
// 0..1000, one unit a pixel.
class SeekBarTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        window.move_resize(50, 100, 1100, 300);
        window.rebuild_and_redraw();
        platform::pump_pending();
    }
    void make(SeekBarOptions options = {}) {
        options.maximum = 1000;
        ASSERT_TRUE(bar.create(window.handle(), Rect{20, 40, 1000, 40}, options));
        notices.listen(bar);
    }
    // Window points relative to the bar.
    void at(int x, int y) { move_to(20 + x, 40 + y); }
    void click_on_bar(int x, int y) {
        at(x, y);
        press();
        release();
    }
    std::vector<int32_t> reported() const { return notices.of(NotifyCode::ValueChanged); }

    SeekBar bar;
    Notices notices;
};

TEST_F(SeekBarTest, CreateTakesTheRangeAroundTheValue) {
    ASSERT_TRUE(bar.create(window.handle(), Rect{20, 40, 1000, 40}, {.maximum = 10.9f, .minimum = 2, .value = 40}));
    EXPECT_EQ(bar.maximum(), 40);
    EXPECT_EQ(bar.minimum(), 2);
    EXPECT_EQ(bar.value(), 40);
    EXPECT_FLOAT_EQ(bar.knob_x(), 1000) << "40 / 38 of the track, kept on it";
    EXPECT_EQ(bar.live_notify(), 1);
}

TEST_F(SeekBarTest, ClickBesideTheKnobMovesTheValueWithoutReportingIt) {
    make();
    bar.value(300);
    click_on_bar(100, 20);
    EXPECT_EQ(bar.value(), 100);
    EXPECT_FLOAT_EQ(bar.knob_x(), 100);
    click_on_bar(800, 31);
    EXPECT_EQ(bar.value(), 800);
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(notices.of(NotifyCode::LeftUp).size(), 2u) << "the owner reads the value on LeftUp";
}

TEST_F(SeekBarTest, PressesOutsideTheBandDoNothing) {
    make();
    bar.value(300);
    click_on_bar(100, 14);
    click_on_bar(100, 32);
    EXPECT_EQ(bar.value(), 300);
    at(305, 20);
    press();
    at(500, 35);  // a drag freezes outside the band
    EXPECT_EQ(bar.value(), 300);
    at(500, 20);
    EXPECT_EQ(bar.value(), 495);
    release();
}

TEST_F(SeekBarTest, DragBeyondTheRightEndStopsAtTheMaximumReportingOnce) {
    make();
    bar.value(400);
    at(408, 20);
    press();
    EXPECT_TRUE(bar.dragging());
    EXPECT_TRUE(screen->mouse_captured());
    at(600, 20);
    EXPECT_EQ(bar.value(), 592);
    at(1050, 20);
    at(1070, 22);  // off the bar, still captured
    EXPECT_EQ(bar.value(), 1000);
    EXPECT_FLOAT_EQ(bar.knob_x(), 1000) << "the knob's left edge at the track's end";
    EXPECT_EQ(reported(), (std::vector<int32_t>{592, 1000}));
    release();
    EXPECT_FALSE(bar.dragging());
    EXPECT_FALSE(screen->mouse_captured());
    EXPECT_EQ(reported().size(), 2u);
}

TEST_F(SeekBarTest, DragPastTheLeftEdgeUnderCaptureEndsAtTheMinimum) {
    make();
    bar.value(400);
    at(404, 20);
    press();
    at(200, 20);
    at(-10, 20);  // left of the bar, still in the window: a negative point under capture
    at(-15, 20);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FLOAT_EQ(bar.knob_x(), 0);
    EXPECT_EQ(reported(), (std::vector<int32_t>{196, 0}));
    release();
}

TEST_F(SeekBarTest, WithoutLiveNotifyTheReleaseReportsOnce) {
    make({.live_notify = false});
    bar.value(400);
    at(404, 20);
    press();
    for (int x = 420; x <= 700; x += 20) at(x, 20);
    EXPECT_TRUE(reported().empty());
    release();
    EXPECT_EQ(reported(), (std::vector<int32_t>{696}));
}

TEST_F(SeekBarTest, LeavingEndsTheDrag) {
    make();
    bar.value(400);
    at(404, 20);
    press();
    at(500, 20);
    toolkit_window_proc(window.hwnd(), platform::WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(bar.dragging());
    EXPECT_FALSE(screen->mouse_captured());
    EXPECT_EQ(bar.knob_state(), 1);
    at(700, 20);
    EXPECT_EQ(bar.value(), 496);
    release();
}

TEST_F(SeekBarTest, AClickAfterAGrabIsOffsetByTheLastGrabOffset) {
    make();
    bar.value(400);
    click_on_bar(410, 20);  // grabbed 10 pixels into the knob
    click_on_bar(700, 20);
    EXPECT_EQ(bar.value(), 690);
}

TEST_F(SeekBarTest, ALayoutKeepsTheKnobAsTheLeftLimit) {
    make();
    bar.value(300);
    bar.move_resize(std::nullopt, std::nullopt, 900);
    EXPECT_EQ(bar.left_limit(), 300);
    EXPECT_FLOAT_EQ(bar.knob_x(), 270);
    at(275, 20);
    press();
    at(100, 20);  // below the left limit: the minimum, the knob at the limit
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FLOAT_EQ(bar.knob_x(), 300);
    release();
}

TEST_F(SeekBarTest, AnEmptyRangeNeverDivides) {
    make();
    bar.maximum(0);
    EXPECT_FLOAT_EQ(bar.knob_x(), 0);
    click_on_bar(500, 20);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(bar.buffered(0), 0);
    at(5, 20);
    press();
    at(600, 20);
    release();
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FLOAT_EQ(bar.knob_x(), 0);
}

TEST_F(SeekBarTest, BufferedPartStaysOnTheTrack) {
    make();
    EXPECT_EQ(bar.buffered(500), 500);
    EXPECT_EQ(bar.buffered(5000), 1000);
    EXPECT_EQ(bar.buffered(0), 0);
    bar.value(2000);
    EXPECT_FLOAT_EQ(bar.knob_x(), 1000);
    bar.set_buffered_width(1011);
    EXPECT_EQ(bar.buffered(), 1011) << "the progress timer's measure, in pixels";
    bar.set_buffered_width(-3);
    EXPECT_EQ(bar.buffered(), 0);
}

TEST_F(SeekBarTest, LoadingFramesStepAndWrapOnTheClock) {
    make({.picture = "", .strip_frames = 40, .animation_frames = 40});
    bar.loading_animation(50, true);
    screen->run_for(50);
    EXPECT_EQ(bar.loading_frame(), 1);
    screen->run_for(39 * 50);
    EXPECT_EQ(bar.loading_frame(), 40);
    screen->run_for(50);
    EXPECT_EQ(bar.loading_frame(), 1);
    bar.loading_animation(50, false);
    EXPECT_EQ(bar.loading_frame(), 0);
    screen->run_for(500);
    EXPECT_EQ(bar.loading_frame(), 0);
}

TEST_F(SeekBarTest, DestroyStopsTheTimerAndFreesTheMouse) {
    make({.strip_frames = 40, .animation_frames = 40});
    bar.value(400);
    bar.loading_animation(50, true);
    at(404, 20);
    press();
    ASSERT_TRUE(screen->mouse_captured());
    bar.destroy();
    EXPECT_FALSE(screen->mouse_captured());
    screen->run_for(500);
    EXPECT_EQ(bar.loading_frame(), 0);
    release();
}

class SeekBarLooks : public SeekBarTest {
protected:
    testing::AssertionResult looks(const std::string& name) {
        return matches_golden("playback", "seek_bar_" + name, composed_area(20, 40, 400, 40));
    }
    // The bar's own picture, which later composes show.
    static std::vector<uint32_t> own_pixels(SeekBar& shown) {
        const platform::Surface& own = *shown.back_buffer_dc();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) pixels.push_back(own.pixel(x, y));
        return pixels;
    }
    // The window and the bar's own picture as a paint of the whole bar shows them.
    void expect_as_whole_paint(SeekBar& shown, const std::string& what) {
        const Image partial = composed_area(0, 0, 1100, 300);
        const std::vector<uint32_t> own_partial = own_pixels(shown);
        shown.invalidate();
        const Image whole = composed_area(0, 0, 1100, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 1100; ++x) ASSERT_EQ(partial.pixel(x, y), whole.pixel(x, y)) << what << " " << x << "," << y;
        EXPECT_EQ(own_partial, own_pixels(shown)) << "the bar's own picture, " << what;
    }
};

TEST_F(SeekBarLooks, LineStates) {
    make({.played_colour = 0xC8FF4080,
          .track_colour = 0x1EFFFFFF,
          .picture = three_frame_strip(),
          .strip_frames = 3,
          .animation_frames = 3});
    bar.value(200);
    EXPECT_TRUE(looks("idle"));
    at(100, 20);
    EXPECT_TRUE(looks("hovered"));
    at(205, 20);
    press();
    EXPECT_TRUE(looks("pressed"));
    release();
    bar.buffered(320);
    EXPECT_TRUE(looks("buffered"));
    bar.loading_animation(50, true);
    screen->run_for(100);
    EXPECT_TRUE(looks("loading_frame_2"));
    bar.loading_animation(50, false);
    bar.set_played_colour(0xC84080FF);
    bar.buffered(0);
    EXPECT_TRUE(looks("other_colour"));
    bar.set_suspended(true);
    const Image blank = composed_area(20, 40, 400, 40);
    for (int x = 0; x < 400; x += 7) EXPECT_EQ(blank.pixel(x, 25), background_pixel(20 + x, 65)) << x;
}

// Twenty frames a second: each shows again the picture by the knob, not the
// whole bar, and the window then shows what a present of all of it would.
TEST_F(SeekBarLooks, ALoadingFrameShowsOnlyThePictureByTheKnob) {
    make({.picture = three_frame_strip(), .strip_frames = 3, .animation_frames = 3});
    bar.value(200);
    bar.loading_animation(50, true);
    screen->run_for(50);
    screen->clear_captures();
    screen->run_for(50);
    ASSERT_FALSE(screen->captures().empty());
    for (const auto& capture : screen->captures())
        for (const platform::PixelRect& area : capture.areas) {
            EXPECT_GE(area.x, 20 + 200 - 20);
            EXPECT_LE(area.x + area.w, 20 + 200 + 60);
            EXPECT_LE(area.h, 40);
        }
    const platform::Surface* shown = screen->window_picture(window.hwnd());
    ASSERT_NE(shown, nullptr);
    const platform::Surface& composed = *window.composed_buffer().surface;
    for (int y = 0; y < composed.height(); ++y)
        for (int x = 0; x < composed.width(); ++x) ASSERT_EQ(shown->pixel(x, y), composed.pixel(x, y)) << x << "," << y;
}

// A frame paints the bar by the knob alone: the bar then looks as a paint of
// all of it would, frame after frame, hovered or not.
TEST_F(SeekBarLooks, ALoadingFramePaintedByTheKnobAloneLooksAsAWholePaint) {
    make({.picture = three_frame_strip(), .strip_frames = 3, .animation_frames = 3});
    bar.value(200);
    bar.invalidate();
    bar.loading_animation(50, true);
    for (const bool hovered : {false, true}) {
        if (hovered) at(700, 20);
        for (int frame = 0; frame < 4; ++frame) {
            screen->run_for(50);
            expect_as_whole_paint(bar, std::to_string(hovered) + " " + std::to_string(frame));
        }
    }
}

// The progress timer sets the value five times a second: the same value shows
// nothing again, a new one paints and shows the bar up to the further knob
// (the played part's gradient spans all of it), and the window then shows
// what a present of the whole bar would.
TEST_F(SeekBarLooks, ANewValueShowsTheBarOnlyUpToTheKnob) {
    make({.picture = three_frame_strip(), .strip_frames = 3, .animation_frames = 3});
    bar.value(200);
    bar.invalidate();  // a bar made after its window was shown is not on it yet
    bar.loading_animation(50, true);
    screen->run_for(50);
    struct Step {
        const char* what;
        bool hovered;
        int32_t value;
    };
    const Step steps[] = {{"forward", false, 230}, {"back, the knob shown", true, 180}, {"forward again", true, 400}};
    for (const Step& step : steps) {
        if (step.hovered) at(700, 20);
        screen->run_for(1);
        screen->clear_captures();
        bar.value(bar.value());
        EXPECT_TRUE(screen->captures().empty()) << step.what;
        const int32_t further = std::max(bar.value(), step.value), knobs_apart = std::abs(bar.value() - step.value);
        bar.value(step.value);
        ASSERT_FALSE(screen->captures().empty()) << step.what;
        for (const auto& capture : screen->captures())
            for (const platform::PixelRect& area : capture.areas) {
                EXPECT_LE(area.x + area.w, 20 + further + 40) << step.what;
                // The line's few rows along the bar, or the bar by the knobs.
                EXPECT_TRUE(area.h <= 7 || area.w <= knobs_apart + 40) << step.what << " " << area.w << "x" << area.h;
            }
        expect_as_whole_paint(bar, step.what);
    }
}

// The line laid from its picture shows exactly the pixels of the line drawn
// straight into the bar, part by part as below, for any width, value,
// downloaded part and colours, the knob at whole or fractional pixels; and
// one bar taken through them all never shows a picture of the look before.
TEST_F(SeekBarLooks, TheLineFromItsPictureIsTheLineDrawnStraight) {
    struct Look {
        int32_t width, maximum, value, buffered;  // buffered as a value of the range
    };
    const Look looks[] = {
        {1000, 1000, 457, 0}, {1000, 1000, 0, 300},  {1000, 1000, 1000, 1000}, {333, 777, 123, 500}, {333, 777, 776, 0},
        {57, 3, 1, 2},        {57, 1000, 999, 1000}, {1000, 997, 1, 0},        {2, 10, 5, 10},
    };
    const ARGB track_colours[] = {0x1EFFFFFF, 0x50FFFFFF, 0xFF203040};
    const ARGB played_colours[] = {0xC8FF4080, 0xFFFFFFFF, 0x00000000};
    for (const ARGB track : track_colours) {
        SeekBar line;
        ASSERT_TRUE(line.create(window.handle(), Rect{20, 40, 1000, 40}, {.track_colour = track}));
        for (const Look& l : looks)
            for (const ARGB played : played_colours) {
                line.move_resize(std::nullopt, std::nullopt, l.width, 40);
                line.maximum(l.maximum);
                line.value(l.value);
                const int32_t buffered = line.buffered(l.buffered);
                line.set_played_colour(played);
                line.invalidate();

                platform::Surface straight(l.width, 40);
                platform::Graphics g(straight);
                g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
                constexpr int32_t top = seek_line_top, rows = seek_line_height;
                if (buffered != 0) fill_rect(&g, 0x64000000, 0, top, std::min(buffered, l.width), rows);
                fill_rect(&g, track, 0, top, l.width, rows);
                const int32_t played_w = static_cast<int32_t>(line.knob_x());
                fill_gradient_round_rect(&g, Rect{0, top, played_w, rows}, 0x64FFFF00, played,
                                         platform::LinearGradientMode::Horizontal, 0, top, played_w, rows);
                g.flush();

                const platform::Surface& own = *line.back_buffer_dc();
                ASSERT_EQ(own.width(), l.width);
                const std::string look = std::to_string(l.width) + " wide, " + std::to_string(l.value) + " of " +
                                         std::to_string(l.maximum) + ", knob at " + std::to_string(line.knob_x()) +
                                         ", played colour " + std::to_string(played);
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < l.width; ++x)
                        ASSERT_EQ(own.pixel(x, y), straight.pixel(x, y)) << look << ": " << x << "," << y;
            }
    }
}

TEST(SeekBarMovedArea, TheLineOnlyWhenThePlayedPixelChangesAndTheBarAboutBothKnobs) {
    const RectF ring{8, 3, 24, 24};  // the visible part of a 40 x 30 frame with a ring in its middle
    struct Row {
        const char* rule;
        float before, after;
        RectF loading;
        Rect line, knobs;
    };
    const Row rows[] = {
        {"forward: the line up to the knobs, the rings of both", 100, 103, {}, {0, 22, 97, 7}, {97, 16, 24, 20}},
        {"back: the same", 103, 100, {}, {0, 22, 97, 7}, {97, 16, 24, 20}},
        {"within one pixel the line stays", 100.2f, 100.7f, {}, {}, {97, 16, 21, 20}},
        {"the loading picture's visible part, a pixel more", 100, 103, ring, {0, 22, 93, 7}, {93, 12, 29, 26}},
        {"a fraction takes the pixels it touches", 100.5f, 100.9f, ring, {}, {93, 12, 27, 26}},
        {"at the left end the knobs hold the line", 0.5f, 1.2f, ring, {0, 22, 0, 7}, {-7, 12, 28, 26}},
    };
    for (const Row& r : rows) {
        const SeekLineMovedAreas areas = seek_line_moved_areas(r.before, r.after, r.loading);
        EXPECT_EQ(areas.line, r.line) << r.rule;
        EXPECT_EQ(areas.knobs, r.knobs) << r.rule;
    }
}

TEST(SeekBarLoadingArea, TheVisiblePartByTheKnobAPixelWider) {
    struct Row {
        float knob;
        RectF visible;
        Rect area;
    };
    const Row rows[] = {
        {100, {8, 3, 24, 24}, {93, 12, 26, 26}},
        {100.5f, {8, 3, 24, 24}, {93, 12, 27, 26}},
        {100, {0, 0, 39, 30}, {85, 9, 41, 32}},  // a whole 40 x 30 frame
        {0, {8.5f, 3, 20, 24}, {-7, 12, 23, 26}},
        {100, {}, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(seek_loading_area(r.knob, r.visible), r.area) << r.knob;
}

// Frames and progress steps paint only the ring's visible part by the knob
// and the line when its played pixel changes: the bar then looks as a paint
// of all of it would, for bar widths that put the knob on fractions, hovered,
// pressed or not.
TEST_F(SeekBarLooks, AFrameOrStepPaintedByTheRingAloneLooksAsAWholePaint) {
    struct Case {
        int32_t width;
        std::vector<int32_t> values;  // one progress step each, then a frame
    };
    const Case cases[] = {
        {1000, {457, 458, 459, 462, 300, 301}},
        {733, {457, 458, 459, 460, 461, 999, 1000, 0, 1}},
        {97, {1, 2, 3, 500, 501, 990}},
    };
    const std::string strip = loading_ring_strip();
    for (const Case& c : cases)
        for (const int pointer : {0, 1, 2}) {  // away, hovering, pressing the knob
            SeekBar ring;
            ASSERT_TRUE(ring.create(window.handle(), Rect{20, 40, c.width, 40},
                                    {.maximum = 1000,
                                     .played_colour = 0xC8FF4080,
                                     .track_colour = 0x1EFFFFFF,
                                     .picture = strip,
                                     .strip_frames = 40,
                                     .animation_frames = 40}));
            ring.value(c.values.front());
            ring.invalidate();
            ring.loading_animation(50, true);
            if (pointer > 0) at(static_cast<int>(ring.knob_x()) + 5, 20);
            if (pointer > 1) press();
            for (const int32_t value : c.values) {
                const std::string what = std::to_string(c.width) + " wide, pointer " + std::to_string(pointer) +
                                         ", value " + std::to_string(value) + ", knob at " +
                                         std::to_string(ring.knob_x());
                ring.value(value);
                expect_as_whole_paint(ring, "step to " + what);
                screen->run_for(50);
                ASSERT_GT(ring.loading_frame(), 0);
                expect_as_whole_paint(ring, "frame at " + what);
            }
            if (pointer > 1) release();
            ring.destroy();
        }
}

TEST_F(SeekBarLooks, CapsuleAndDials) {
    SeekBar capsule, disc, ring, plain;
    ASSERT_TRUE(capsule.create(window.handle(), Rect{20, 20, 300, 40},
                               {.value = 40, .style = SeekBarStyle::Capsule, .played_colour = 0xFFFF8040}));
    const SeekBarOptions dial{
        .value = 30, .style = SeekBarStyle::DialDisc, .played_colour = 0xFFFF8040, .show_number = true};
    ASSERT_TRUE(disc.create(window.handle(), Rect{20, 80, 80, 80}, dial));
    ASSERT_TRUE(ring.create(window.handle(), Rect{120, 80, 80, 80},
                            {.value = 60, .style = SeekBarStyle::DialRing, .played_colour = 0xFF40C0FF}));
    ASSERT_TRUE(plain.create(window.handle(), Rect{220, 80, 80, 80},
                             {.value = 90, .style = SeekBarStyle::DialPlain, .played_colour = 0xFFC040FF}));
    move_to(20 + 150, 20 + 20);  // hover the capsule
    for (SeekBar* b : {&disc, &ring, &plain}) b->invalidate();
    EXPECT_TRUE(matches_golden("playback", "seek_bar_capsule_and_dials", composed_area(15, 15, 300, 150)));
    move_to(20 + 10, 80 + 10);  // a press on the disc's edge takes the point's y
    press();
    release();
    EXPECT_EQ(disc.value(), 10);
    move_to(220 + 10, 80 + 10);
    press();
    release();
    EXPECT_EQ(plain.value(), 90) << "the plain dial takes no input";
}

}  // namespace
