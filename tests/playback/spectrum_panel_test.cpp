#include "playback/spectrum_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "framework/image.h"
#include "golden_picture.h"
#include "library/app_info.h"
#include "platform/random.h"
#include "widgets/widget_drawing.h"
#include "test_tones.h"
#include "panel_host.h"

namespace {

void reset_shared_arrays() {
    spectrum_levels.fill(0);
    spectrum_peaks.fill(0);
    spectrum_peak_hold.fill(0);
    spectrum_colour_ticks = 0;
}

void expect_same_pixels(const Image& drawn, const Image& expected) {
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(drawn.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

TEST(SpectrumLayout, TheDefaultPanelHas37BarsOf6Bins) {
    const SpectrumSettings settings;
    EXPECT_EQ(spectrum_layout(299, settings).bars, 37);
    EXPECT_EQ(spectrum_layout(299, settings).bins_per_bar, 6);
    EXPECT_EQ(spectrum_first_bin(1, 299, settings), 13);    // bins 14..19, counted from 1
    EXPECT_EQ(spectrum_first_bin(37, 299, settings), 301);  // bins 302..307
    EXPECT_EQ(spectrum_layout(4, settings).bars, 0);
}

TEST(SpectrumLayout, WidePanelsKeepTheirBinsInsideTheFft) {
    const SpectrumSettings settings;
    for (int32_t width : {299, 1000, 2048, 4000}) {
        const SpectrumLayout layout = spectrum_layout(width, settings);
        EXPECT_LE(layout.bars, 256);
        for (int32_t bar = 1; bar <= layout.bars; ++bar)
            EXPECT_LE(spectrum_first_bin(bar, width, settings) + layout.bins_per_bar, spectrum_bins) << width;
    }
}

TEST(SpectrumFrame, BarsRiseAtOnceFallSteadilyAndPeaksHoldThenSink) {
    reset_shared_arrays();
    const SpectrumSettings settings{.peak_hold_ticks = 3};
    std::vector<SpectrumBar> bars;
    std::array<float, spectrum_bins> loud{}, quiet{};
    for (int bin = 13; bin < 19; ++bin) loud[static_cast<size_t>(bin)] = 1;  // bar 1 at full height
    constexpr int32_t h = 45;

    spectrum_frame(loud.data(), 299, h, settings, bars);
    ASSERT_EQ(bars.size(), 37u);
    EXPECT_EQ(bars[0].top, 0);
    EXPECT_EQ(bars[0].cap_y, 0);
    EXPECT_EQ(bars[1].top, h);

    struct Step {
        int32_t top, cap_y;
    };
    // Level 1 falls 0.04 a frame (top = trunc(45 * (1 - level))); the cap holds
    // three frames, then sinks 2 px a frame.
    const Step expected[] = {{1, 0}, {3, 0}, {5, 0}, {7, 2}, {9, 4}, {10, 6}};
    for (const Step& step : expected) {
        spectrum_frame(quiet.data(), 299, h, settings, bars);
        EXPECT_EQ(bars[0].top, step.top);
        EXPECT_EQ(bars[0].cap_y, step.cap_y);
    }
}

TEST(SpectrumChangedArea, ThePlacesOfWhatMovedInEitherFrame) {
    constexpr int32_t h = 45;
    const std::vector<SpectrumBar> still{{0, 45, 44}, {8, 30, 20}, {16, 10, 4}};
    const auto with = [&](size_t i, SpectrumBar bar) {
        std::vector<SpectrumBar> frame = still;
        frame[i] = bar;
        return frame;
    };
    struct Row {
        const char* rule;
        std::vector<SpectrumBar> to;
        SpectrumSettings settings;
        Rect area;
    };
    const Row rows[] = {
        {"nothing moved: nothing to show", still, {}, {}},
        // Bar 2 was 12 px high (rows 30..41) with its cap at 20; it rises to top 25.
        {"a bar that rose: its bar and cap, then and now", with(1, {8, 25, 20}), {}, {6, 18, 10, 26}},
        {"a cap that sank alone", with(2, {16, 10, 6}), {}, {14, 2, 10, 42}},
        {"a bar too low to draw: only its caps", with(0, {0, 44, 43}), {}, {-2, 41, 10, 11}},
        {"no caps shown: only the bars", with(1, {8, 25, 20}), {.show_peaks = 0}, {6, 23, 10, 21}},
        {"no bars shown: only the caps", with(1, {8, 25, 22}), {.show_bars = 0}, {6, 18, 10, 12}},
        {"a bar more: its places", {still[0], still[1], still[2], {24, 40, 40}}, {}, {22, 38, 10, 10}},
    };
    for (const Row& row : rows) {
        const Rect area = spectrum_changed_area(still, row.to, h, row.settings);
        EXPECT_EQ(area, row.area) << row.rule << ": " << area.x << "," << area.y << " " << area.w << "x" << area.h;
    }
}

TEST(Oscilloscope, EveryFifthSampleAcrossTheHeight) {
    std::array<float, oscilloscope_sample_count> samples{};
    samples[4] = -1;      // sample 5: point 0
    samples[9] = 1;       // sample 10: point 1
    samples[224] = 0.5f;  // sample 225: point 44
    const auto points = oscilloscope_line(samples.data(), 45);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[0].y, 0);
    EXPECT_EQ(points[1].x, 9);
    EXPECT_EQ(points[1].y, 45);
    EXPECT_EQ(points[2].y, 22.5f);
    EXPECT_EQ(points[44].x, 396);
    EXPECT_EQ(points[44].y, 33.75f);
}

class SpectrumPanelTest : public PanelHost {
protected:
    void SetUp() override {
        PanelHost::SetUp();
        reset_shared_arrays();
        app_info.title = "Player";
        ASSERT_TRUE(panel.create(window.handle(), {0, 0, 299, 45}, {.peak_hold_ticks = 30}, 1));
    }
    void TearDown() override {
        panel.destroy();
        PanelHost::TearDown();
    }
    int lit_pixels() {
        int lit = 0;
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 299; ++x) lit += (panel.back_buffer_dc()->pixel(x, y) >> 24) > 60;
        return lit;
    }

    SpectrumPanel panel;
};

TEST_F(SpectrumPanelTest, PeakCapsAreTheRoundRectanglesOfTheirPlaces) {
    for (const Point place : {Point{0, 0}, Point{10, 39}, Point{290, 17}}) {
        SCOPED_TRACE(place.x);
        Image drawn(299, 45), expected(299, 45);
        platform::Graphics g(drawn), reference(expected);
        for (platform::Graphics* graphics : {&g, &reference}) {
            graphics->set_smoothing_mode(platform::SmoothingMode::AntiAlias);
            fill_rect(graphics, pack_argb(255, 40, 80, 120), 0, 0, 299, 45);
        }
        panel.draw_peak_cap(g, place);
        fill_round_rect(&reference, pack_argb(100, 255, 255, 255), place.x, place.y, 6, 6, 3);
        g.flush();
        reference.flush();
        ASSERT_NO_FATAL_FAILURE(expect_same_pixels(drawn, expected));
    }
}

// The bars come from pictures kept by height: each must be the bar the
// gradient fill draws in its place, also after the colour changes.
TEST_F(SpectrumPanelTest, BarsAreTheGradientRoundRectanglesOfTheirPlaces) {
    struct Case {
        Rect bar;
        ARGB colour;
    };
    const Case cases[] = {
        {{0, 10, 6, 35}, 0xC829CF42},
        {{8, 30, 6, 15}, 0xC829CF42},
        {{16, 10, 6, 35}, 0x64A0500A},  // the height drawn before, in a new colour
        {{290, 0, 6, 45}, 0x64A0500A},
        {{40, 41, 6, 4}, 0x64A0500A},  // too low to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar.x);
        panel.set_bar_colour(c.colour);
        Image drawn(299, 45), expected(299, 45);
        platform::Graphics g(drawn), reference(expected);
        for (platform::Graphics* graphics : {&g, &reference}) {
            graphics->set_smoothing_mode(platform::SmoothingMode::AntiAlias);
            fill_rect(graphics, pack_argb(255, 40, 80, 120), 0, 0, 299, 45);
        }
        panel.draw_bar(g, c.bar);
        // The gradient round rectangle each bar used to be filled as.
        if (const int32_t height = c.bar.h - 3; height > 1)
            fill_gradient_round_rect(&reference, Rect{c.bar.x, c.bar.y, c.bar.w, height}, c.colour,
                                     pack_argb(150, 255, 255, 255), platform::LinearGradientMode::Vertical, c.bar.x,
                                     c.bar.y, c.bar.w, height, 3);
        g.flush();
        reference.flush();
        ASSERT_NO_FATAL_FAILURE(expect_same_pixels(drawn, expected));
    }
}

// A frame is written straight into the pixels: it must be what drawing each
// bar and then its cap on the clear ground gave, pixel for pixel.
TEST_F(SpectrumPanelTest, AFrameIsItsBarsAndCapsDrawnOneByOne) {
    struct Case {
        const char* name;
        SpectrumSettings settings;
        ARGB colour;
    };
    const Case cases[] = {
        {"the player's bars", {}, 0xC829CF42},
        {"a new colour", {}, 0x64A0500A},
        {"no gap", {.bar_gap = 0}, 0xC829CF42},
        {"narrow bars under wider caps", {.bar_width = 2, .bar_gap = 1}, 0xC829CF42},
        {"overlapping bars", {.bar_width = 6, .bar_gap = -2}, 0xFF2040F0},
        {"bars only", {.show_peaks = 0}, 0xC829CF42},
        {"caps only", {.show_bars = 0}, 0xC829CF42},
    };
    constexpr int32_t w = 299, h = 45;
    std::mt19937 random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumPanel drawn_panel;
        ASSERT_TRUE(drawn_panel.create(window.handle(), {0, 0, w, h}, c.settings, 1));
        drawn_panel.set_bar_colour(c.colour);
        const int32_t pitch = c.settings.bar_width + c.settings.bar_gap;
        for (int frame = 0; frame < 6; ++frame) {
            std::vector<SpectrumBar> bars;
            for (int32_t x = 0; x + c.settings.bar_width <= w + 8; x += pitch) {
                // The first frame reaches the edges: tops at 0, caps at the top and the bottom row.
                const int32_t top = frame == 0 ? 0 : std::uniform_int_distribution<int32_t>(0, h)(random);
                const int32_t cap_y = frame == 0 ? (x / pitch % 2) * (h - 1)
                                                 : std::uniform_int_distribution<int32_t>(0, h - 1)(random);
                bars.push_back({x, top, cap_y});
            }
            Image drawn(w, h), expected(w, h);
            platform::Graphics g(drawn), reference(expected);
            for (platform::Graphics* graphics : {&g, &reference})
                graphics->set_smoothing_mode(platform::SmoothingMode::AntiAlias);
            drawn_panel.draw_frame(g, bars, h);
            for (const SpectrumBar& bar : bars) {
                if (c.settings.show_bars)
                    drawn_panel.draw_bar(reference, Rect{bar.x, bar.top, c.settings.bar_width, h - bar.top});
                if (c.settings.show_peaks) drawn_panel.draw_peak_cap(reference, Point{bar.x, bar.cap_y});
            }
            g.flush();
            reference.flush();
            SCOPED_TRACE(frame);
            ASSERT_NO_FATAL_FAILURE(expect_same_pixels(drawn, expected));
        }
        drawn_panel.destroy();
    }
}

// A tick repaints and shows only the bars and caps that moved: the panel's
// own picture and the window's then hold exactly what painting and
// composing the whole panel gives, frame after frame, rising and falling.
TEST_F(SpectrumPanelTest, ATickThatRepaintsWhatMovedLeavesTheWholePicture) {
    player_state.source_type = static_cast<int32_t>(SongSource::Local);  // 100 ms ticks
    open(stereo_wav(44100 * 8, [](int i) {
        const double t = i / 44100.0;
        return 0.9 * std::abs(std::sin(2 * M_PI * 0.6 * t)) * std::sin(2 * M_PI * 1000 * t) +
               0.05 * std::sin(2 * M_PI * 5000 * t);
    }));
    audio_engine.play(channel());
    panel.run_refresh(0);
    int moved = 0;
    for (int tick = 0; tick < 50; ++tick) {
        const platform::Surface before = *panel.back_buffer_dc();
        audio_engine.system().advance_ms(100);
        screen->run_for(100);
        moved += !same_pixels(before, *panel.back_buffer_dc());
        const platform::Surface own_picture = *panel.back_buffer_dc();
        const Image composed = composed_area(0, 0, 299, 45);
        panel.repaint();  // all of it, composed again
        ASSERT_TRUE(same_pixels(own_picture, *panel.back_buffer_dc())) << "tick " << tick;
        ASSERT_TRUE(same_pixels(composed, composed_area(0, 0, 299, 45))) << "tick " << tick;
    }
    EXPECT_GT(moved, 10);
}

TEST_F(SpectrumPanelTest, AToneLightsItsBar) {
    open(tone_wav(44100, 0.5, 1000));  // 1 kHz: FFT bin 24, inside bar 2's bins 22..27
    play_and_record(200);
    std::array<float, spectrum_bins> fft{};
    ASSERT_NE(audio_engine.system().spectrum(channel(), fft.data(), 1024), -1);
    std::vector<SpectrumBar> bars;
    spectrum_frame(fft.data(), 299, 45, {}, bars);
    EXPECT_LT(bars[1].top, 15);
    EXPECT_GT(bars[20].top, 40);
}

TEST_F(SpectrumPanelTest, RunningDrawsBarsAndPausingShowsTheGreeting) {
    player_state.source_type = static_cast<int32_t>(SongSource::P2P);
    open(tone_wav(44100 * 3));
    audio_engine.play(channel());
    audio_engine.system().advance_ms(200);
    const int greeting = lit_pixels();
    EXPECT_GT(greeting, 50);  // text: the day and the greeting

    panel.run_refresh(0);
    screen->run_for(30);
    EXPECT_TRUE(panel.running());
    const uint32_t bar_2 = panel.back_buffer_dc()->pixel(10, 40);  // near the bottom of bar 2
    EXPECT_GT(bar_2 >> 24, 100u);
    const int bars = lit_pixels();

    panel.run_refresh(1);
    EXPECT_FALSE(panel.running());
    EXPECT_GT(lit_pixels(), 50);
    EXPECT_NE(lit_pixels(), bars);
}

TEST_F(SpectrumPanelTest, RefreshIntervalBySource) {
    struct Row {
        SongSource source;
        int32_t ticks_in_600_ms;
    };
    const Row rows[] = {
        {SongSource::Local, 6},  {SongSource::P2P, 20},  {SongSource::Kugou, 20},
        {SongSource::DJkk, 20},  {SongSource::QQMusic, 20}, {SongSource::Kuwo, 20},
        {static_cast<SongSource>(9), 20},
    };
    for (const Row& row : rows) {
        player_state.source_type = static_cast<int32_t>(row.source);
        panel.run_refresh(0);
        spectrum_colour_ticks = 0;  // counts the ticks in Spectrum mode
        screen->run_for(600);
        EXPECT_EQ(spectrum_colour_ticks, row.ticks_in_600_ms) << static_cast<int32_t>(row.source);
        panel.run_refresh(1);
    }
}

TEST_F(SpectrumPanelTest, TheBarsTakeANewRandomColourEvery300Ticks) {
    player_state.source_type = static_cast<int32_t>(SongSource::P2P);  // 30 ms ticks
    platform::seed_random(7);
    EXPECT_EQ(panel.bar_colour(), 0xC829CF42u);  // green at alpha 200
    panel.run_refresh(0);
    screen->run_for(299 * 30);
    EXPECT_EQ(panel.bar_colour(), 0xC829CF42u);
    screen->run_for(30);
    EXPECT_EQ(panel.bar_colour() >> 24, 100u);
    for (uint32_t shift : {0u, 8u, 16u}) {
        const uint32_t channel = (panel.bar_colour() >> shift) & 0xFF;
        EXPECT_GE(channel, 10u);
        EXPECT_LE(channel, 200u);
    }
    EXPECT_EQ(make_argb(spectrum_colour, 100), panel.bar_colour());
}

TEST_F(SpectrumPanelTest, OscilloscopeAndTrackLevelsDrawOnlyWhileRunning) {
    open(tone_wav(44100 * 3));
    audio_engine.play(channel());
    audio_engine.system().advance_ms(200);
    panel.set_mode(static_cast<int32_t>(SpectrumMode::Oscilloscope));
    panel.run_refresh(0);
    screen->run_for(100);
    EXPECT_GT(lit_pixels(), 200);  // 44 line pieces two pixels wide
    panel.set_mode(static_cast<int32_t>(SpectrumMode::TrackLevels));
    screen->run_for(100);
    EXPECT_GT(lit_pixels(), 80 * 17 / 2);  // no producer: the faint fill and the "p:" box
    panel.set_mode(static_cast<int32_t>(SpectrumMode::Buffering));
    screen->run_for(500);
    EXPECT_FALSE(panel.running() && panel.mode() != 0);
}

}  // namespace
