// SpectrumPanel (global `spectrum_panel`): the strip at the top of the list
// side. While a song plays (run_refresh(0)) timer 303 redraws it every 30 ms
// (100 ms for local files) as FFT bars with falling peak caps, an
// oscilloscope line or the track's level columns, by SpectrumMode; while
// nothing plays it shows today's special day and a greeting. The per-bin
// arrays are allocated once for the process. UI thread only: the anniversary
// reload posts refresh_anniversary here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/image.h"
#include "framework/text_style.h"
#include "platform/graphics/geometry.h"
#include "widgets/widget.h"

enum class SpectrumMode : int32_t { Buffering = 0, Spectrum = 1, Oscilloscope = 2, TrackLevels = 3 };

inline constexpr int spectrum_bins = 512;
inline constexpr int oscilloscope_sample_count = 1326;
// Indexed by FFT bin 1..512.
extern std::array<float, spectrum_bins + 1> spectrum_levels;       // smoothed bar level 0..1
extern std::array<int32_t, spectrum_bins + 1> spectrum_peaks;      // cap height above the bottom, px
extern std::array<int32_t, spectrum_bins + 1> spectrum_peak_hold;  // frames before the cap falls
extern std::array<float, oscilloscope_sample_count> oscilloscope_samples;
extern int32_t spectrum_colour_ticks;
extern ColourValue spectrum_colour;

struct SpectrumSettings {
    int32_t bar_width = 6;
    int32_t bar_gap = 2;
    int32_t fall_percent = 4;  // hundredths of the height a bar sinks per frame
    int32_t peak_fall_px = 2;
    int32_t peak_hold_ticks = 5;
    int32_t show_bars = 1;
    int32_t show_peaks = 1;
};

// Bars across a width and the FFT bins each sums.
struct SpectrumLayout {
    int32_t bars = 0;
    int32_t bins_per_bar = 0;
};
SpectrumLayout spectrum_layout(int32_t width, const SpectrumSettings& settings);
// The bin before bar i's first (1-based i); its bins stay inside the 512.
int32_t spectrum_first_bin(int32_t bar, int32_t width, const SpectrumSettings& settings);

struct SpectrumBar {
    int32_t x = 0;
    int32_t top = 0;    // the bar runs from top to the panel's bottom
    int32_t cap_y = 0;  // the peak cap's top
    friend bool operator==(const SpectrumBar&, const SpectrumBar&) = default;
};
// One frame: the 512 FFT magnitudes move the shared levels, peaks and holds;
// `bars` receives what to draw (cleared first).
void spectrum_frame(const float* fft, int32_t width, int32_t height, const SpectrumSettings& settings,
                    std::vector<SpectrumBar>& bars);

// Where the panel's picture can differ between two frames of one size and
// colour: the places, in either frame, of the bars and caps that moved;
// empty when none did. Pure.
Rect spectrum_changed_area(const std::vector<SpectrumBar>& from, const std::vector<SpectrumBar>& to, int32_t height,
                           const SpectrumSettings& settings);

// The oscilloscope's line through 45 points, 9 px apart: point p at sample
// 5p + 5 (counted from 1) of the 1326, scaled so -1..1 spans the height.
inline constexpr int oscilloscope_points = 45;
std::array<platform::PointF, oscilloscope_points> oscilloscope_line(const float* samples, int32_t height);

// A picture with the part of it that is not transparent: laid on the clear
// ground a paint starts from, copying that part gives the same pixels as
// drawing the whole picture over it.
struct SpectrumPicture {
    Image image;
    platform::PixelRect content;  // empty when the picture is all transparent
};
SpectrumPicture make_spectrum_picture(Image image);

// The spectrum's bars as pictures drawn once for each height, for one
// width and colour: a gradient round rectangle filled for each of some 37
// bars took most of the panel's painting.
class SpectrumBarPictures {
public:
    static constexpr int32_t margin = 2;  // round the bar, for its antialiased edge
    // A bar `height` pixels high, its top left at (margin, margin).
    const SpectrumPicture& picture(int32_t width, int32_t height, ARGB colour);

private:
    int32_t width_ = 0;
    ARGB colour_ = 0;
    std::vector<SpectrumPicture> by_height_;  // empty until one is drawn
};

class SpectrumPanel : public Widget {
public:
    static constexpr int32_t timer_key = 303;
    static constexpr int32_t colour_change_ticks = 300;

    bool create(Handle parent, const Rect& rect, const SpectrumSettings& settings = {}, int32_t mode = 1);
    // The next frame, onto the clear ground a paint starts from, with no
    // clip or transform.
    void draw_spectrum(platform::Graphics& graphics, const Rect& rect);
    // A frame's bars and caps, as draw_bar and draw_peak_cap draw each of
    // them, written straight into the pixels of that clear ground; only
    // inside `within`, when given.
    void draw_frame(platform::Graphics& graphics, const std::vector<SpectrumBar>& bars, int32_t height,
                    std::optional<Rect> within = std::nullopt);
    // Empties the track levels; mode 0 also stops the timer. Redraws.
    void set_mode(int32_t mode);
    int32_t mode() const { return mode_; }
    // One bar in Spectrum mode, the oscilloscope in mode 2, the track levels in mode 3.
    void draw_wave_or_bar(platform::Graphics& graphics, const Rect& rect);
    // The Spectrum mode's bar in rect, from the pictures drawn once per height.
    void draw_bar(platform::Graphics& graphics, const Rect& rect);
    void set_bar_colour(ARGB colour) { bar_colour_ = colour; }
    void draw_peak_cap(platform::Graphics& graphics, Point point);
    void refresh_anniversary();
    // 1 stops the animation and shows the greeting; 0 starts it.
    void run_refresh(int32_t stop);

    ARGB bar_colour() const { return bar_colour_; }
    bool running() const { return running_ != 0; }
    const std::string& anniversary() const { return anniversary_; }
    ColourValue anniversary_colour() const { return anniversary_colour_; }

protected:
    void paint(platform::Graphics& graphics) override;
    void on_timer(const TimerEvent& event) override;
    void on_destroy() override;

private:
    void draw_oscilloscope(platform::Graphics& graphics);
    void draw_track_levels(platform::Graphics& graphics);
    void draw_greeting(platform::Graphics& graphics);
    // Reads the spectrum and moves the bars on by one frame; no bars when
    // the channel gives none.
    void next_frame(int32_t width, int32_t height);

    SpectrumSettings settings_;
    int32_t mode_ = 0;
    int32_t running_ = 0;
    ARGB bar_colour_ = 0xC829CF42;
    std::array<TextStyle, 2> text_styles_;
    std::vector<int32_t> track_levels_;  // left in the low 16 bits, right in the high
    int32_t track_level_total_ = 0;
    std::string anniversary_;
    ColourValue anniversary_colour_ = 0xFFFFFF;
    int32_t buffer_percent_ = 0;
    std::array<float, spectrum_bins> fft_{};
    std::vector<SpectrumBar> bars_;
    // A tick moves the bars and shows only what changed since the frame the
    // screen holds; a paint draws the latest frame, reading one when none is.
    bool frame_ready_ = false;
    struct ShownFrame {
        bool bars = false;  // the last paint drew bars_
        ARGB colour = 0;
        int32_t w = 0, h = 0;
        bool operator==(const ShownFrame&) const = default;
    } shown_;
    std::vector<SpectrumBar> shown_bars_;
    std::optional<Rect> repaint_area_;  // while a tick repaints only what changed
    SpectrumBarPictures bar_pictures_;
};

extern SpectrumPanel spectrum_panel;
