#include "playback/spectrum_panel.h"

#include <algorithm>
#include <cmath>

#include "framework/changed_areas.h"
#include "framework/image.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "platform/code_page.h"
#include "platform/graphics/blit.h"
#include "platform/random.h"
#include "playback/audio_engine.h"
#include "playback/greeting.h"
#include "widgets/widget_drawing.h"

std::array<float, spectrum_bins + 1> spectrum_levels{};
std::array<int32_t, spectrum_bins + 1> spectrum_peaks{};
std::array<int32_t, spectrum_bins + 1> spectrum_peak_hold{};
std::array<float, oscilloscope_sample_count> oscilloscope_samples{};
int32_t spectrum_colour_ticks = 0;
ColourValue spectrum_colour = 0;

SpectrumPanel spectrum_panel;

namespace {

WideText utf8_text(std::string_view utf8) { return make_wide_text(platform::utf8_to_gb18030(utf8)); }

int16_t packed_low16(int32_t v) { return static_cast<int16_t>(v & 0xFFFF); }
int16_t packed_high16(int32_t v) { return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }

// The cap drawn once, a 6 x 6 round rectangle as the panel's antialiased
// paths draw it (its edge pixels around it included), then copied onto each
// bar: some 37 paths a frame otherwise took most of the panel's painting.
constexpr int32_t cap_margin = 2;

const SpectrumPicture& peak_cap_picture() {
    static const SpectrumPicture picture = [] {
        Image cap(6 + 2 * cap_margin, 6 + 2 * cap_margin);
        platform::Graphics g(cap);
        g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        fill_round_rect(&g, pack_argb(100, 255, 255, 255), cap_margin, cap_margin, 6, 6, 3);
        g.flush();
        return make_spectrum_picture(std::move(cap));
    }();
    return picture;
}

// A bar of the spectrum filling `area`: its colour at the top, fading to white.
void fill_bar(platform::Graphics& g, const Rect& area, ARGB colour) {
    fill_gradient_round_rect(&g, area, colour, pack_argb(150, 255, 255, 255), platform::LinearGradientMode::Vertical,
                             area.x, area.y, area.w, area.h, 3);
}

float shaped(float s, int32_t k) {
    s *= std::log(static_cast<float>(k + 2));
    s = s >= 0.01f ? s * 3.1415926535f : s * 10;
    if (s > 0.8f) s *= 0.4f;
    return std::min(s, 1.f);
}

}  // namespace

SpectrumLayout spectrum_layout(int32_t width, const SpectrumSettings& settings) {
    const int32_t pitch = settings.bar_width + settings.bar_gap;
    if (pitch <= 0 || width + settings.bar_gap < pitch) return {};
    const int32_t bars = std::min((width + settings.bar_gap) / pitch, 256);
    return {bars, std::max(256 / (bars + 1), 1)};
}

namespace {

int32_t first_bin_in(const SpectrumLayout& layout, int32_t bar, const SpectrumSettings& settings) {
    if (layout.bars == 0) return 0;
    const int32_t x = (settings.bar_width + settings.bar_gap) * (bar - 1);
    return std::min(x + spectrum_bins / layout.bars, spectrum_bins - layout.bins_per_bar);
}

}  // namespace

int32_t spectrum_first_bin(int32_t bar, int32_t width, const SpectrumSettings& settings) {
    return first_bin_in(spectrum_layout(width, settings), bar, settings);
}

void spectrum_frame(const float* fft, int32_t width, int32_t h, const SpectrumSettings& settings,
                    std::vector<SpectrumBar>& bars) {
    bars.clear();
    const SpectrumLayout layout = spectrum_layout(width, settings);
    const float fall = static_cast<float>(settings.fall_percent) / 100;
    for (int32_t i = 1; i <= layout.bars; ++i) {
        const int32_t x = (settings.bar_width + settings.bar_gap) * (i - 1);
        const int32_t k = first_bin_in(layout, i, settings);
        float s = 0;
        for (int32_t bin = k; bin < k + layout.bins_per_bar; ++bin) s += fft[bin];
        s = shaped(s, k);
        if (s > spectrum_levels[k] - fall) {
            spectrum_levels[k] = s;
        } else {
            spectrum_levels[k] = std::max(spectrum_levels[k] - fall, 0.f);
            s = spectrum_levels[k];
        }
        const int32_t top = std::max(0, static_cast<int32_t>(static_cast<float>(h) * (1 - s)));
        if (settings.show_peaks) {
            const int32_t height = h - top;
            if (height > spectrum_peaks[k]) {
                spectrum_peaks[k] = height;
                spectrum_peak_hold[k] = settings.peak_hold_ticks;
            } else if (--spectrum_peak_hold[k] < 0 && spectrum_peaks[k] > 1) {
                spectrum_peaks[k] = std::max(spectrum_peaks[k] - settings.peak_fall_px, 0);
            }
        }
        bars.push_back({x, top, std::clamp(h - spectrum_peaks[k], 0, std::max(h - 1, 0))});
    }
}

std::array<platform::PointF, oscilloscope_points> oscilloscope_line(const float* samples, int32_t height) {
    const float half = static_cast<float>(height) / 2;
    std::array<platform::PointF, oscilloscope_points> points;
    for (int p = 0; p < oscilloscope_points; ++p)
        points[static_cast<size_t>(p)] = {static_cast<float>(9 * p), samples[5 * p + 4] * half + half};
    return points;
}

bool SpectrumPanel::create(Handle parent, const Rect& rect, const SpectrumSettings& settings, int32_t mode) {
    settings_ = settings;
    mode_ = mode;
    anniversary_colour_ = 0;
    anniversary_ = anniversary_text(2, anniversary_colour_);
    if (anniversary_colour_ == 0) anniversary_colour_ = 0xFFFFFF;
    running_ = 0;
    frame_ready_ = false;
    FontSpec small = make_font_spec(64, std::nullopt, 13, opaque_white);
    FontSpec large = make_font_spec(65, std::nullopt, 18, opaque_white);
    text_styles_[0] = make_text_style(small);
    text_styles_[1] = make_text_style(large);
    bar_colour_ = make_argb(0x42CF29, 200);
    bars_.reserve(256);
    if (!attach(parent, rect, {}, false, mode != 0)) return false;
    repaint();
    return true;
}

void SpectrumPanel::set_mode(int32_t mode) {
    track_levels_.clear();
    mode_ = mode;
    frame_ready_ = false;
    if (mode == 0) stop_timer(timer_key);
    invalidate();
}

void SpectrumPanel::refresh_anniversary() {
    anniversary_ = anniversary_text(2, anniversary_colour_);
    if (anniversary_colour_ == 0) anniversary_colour_ = 0xFFFFFF;
    invalidate();
}

void SpectrumPanel::run_refresh(int32_t stop) {
    frame_ready_ = false;
    if (stop == 1) {
        stop_timer(timer_key);
        running_ = 0;
        invalidate();
        return;
    }
    running_ = 1;
    start_timer(timer_key, player_state.source_type == static_cast<int32_t>(SongSource::Local) ? 100 : 30, 1);
}

void SpectrumPanel::on_timer(const TimerEvent& event) {
    if (event.key != timer_key) return;
    if (mode_ == static_cast<int32_t>(SpectrumMode::Spectrum) && ++spectrum_colour_ticks >= colour_change_ticks) {
        spectrum_colour_ticks = 0;
        const int32_t red = platform::random_int(10, 200), green = platform::random_int(10, 200),
                      blue = platform::random_int(10, 200);
        spectrum_colour = static_cast<ColourValue>(red | green << 8 | blue << 16);
        bar_colour_ = make_argb(spectrum_colour, 100);
    }
    // A hidden panel is not painted, and its bars stand still until it shows.
    if (mode_ != static_cast<int32_t>(SpectrumMode::Spectrum) || !running_ || !is_visible()) {
        frame_ready_ = false;
        invalidate();
        return;
    }
    shown_bars_ = bars_;
    next_frame(width(), height());
    frame_ready_ = true;
    if (shown_ != ShownFrame{true, bar_colour_, width(), height()}) {
        invalidate();
        return;
    }
    const Rect changed = spectrum_changed_area(shown_bars_, bars_, height(), settings_);
    if (changed.w <= 0 || changed.h <= 0) return;
    repaint_area_ = changed;
    invalidate_within(changed);
    repaint_area_.reset();
}

void SpectrumPanel::on_destroy() {
    stop_timer(timer_key);
    running_ = 0;
    for (TextStyle& style : text_styles_) free_text_style(style);
}

void SpectrumPanel::draw_peak_cap(platform::Graphics& g, Point point) {
    if (mode_ != static_cast<int32_t>(SpectrumMode::Spectrum)) return;
    g.draw_image(peak_cap_picture().image, static_cast<float>(point.x - cap_margin),
                 static_cast<float>(point.y - cap_margin));
}

SpectrumPicture make_spectrum_picture(Image image) {
    int x0 = image.width(), y0 = image.height(), x1 = 0, y1 = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* row = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        }
    }
    const platform::PixelRect content = x1 > x0 ? platform::PixelRect{x0, y0, x1 - x0, y1 - y0} : platform::PixelRect{};
    return {std::move(image), content};
}

const SpectrumPicture& SpectrumBarPictures::picture(int32_t width, int32_t height, ARGB colour) {
    if (width != width_ || colour != colour_) {
        by_height_.clear();
        width_ = width;
        colour_ = colour;
    }
    if (by_height_.size() <= static_cast<size_t>(height)) by_height_.resize(static_cast<size_t>(height) + 1);
    SpectrumPicture& bar = by_height_[static_cast<size_t>(height)];
    if (bar.image.empty()) {
        Image drawn(width + 2 * margin, height + 2 * margin);
        {
            platform::Graphics g(drawn);
            g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
            fill_bar(g, Rect{margin, margin, width, height}, colour);
        }
        bar = make_spectrum_picture(std::move(drawn));
    }
    return bar;
}

void SpectrumPanel::next_frame(int32_t width, int32_t height) {
    if (audio_engine.system().spectrum(playing_channel(), fft_.data(), 1024) == -1) {
        bars_.clear();
        return;
    }
    spectrum_frame(fft_.data(), width, height, settings_, bars_);
}

void SpectrumPanel::draw_spectrum(platform::Graphics& g, const Rect& rect) {
    next_frame(rect.w, rect.h);
    draw_frame(g, bars_, rect.h);
}

namespace {

// Where the picture of the bar drawn in `rect` lies, margins included; empty
// for a bar too low to draw.
Rect bar_picture_place(const Rect& rect) {
    const int32_t height = rect.h - 3;
    if (height <= 1 || rect.w <= 0) return {};
    constexpr int32_t margin = SpectrumBarPictures::margin;
    return {rect.x - margin, rect.y - margin, rect.w + 2 * margin, height + 2 * margin};
}

// Where a bar's picture and its cap's picture lie, margins included.
Rect bar_place(const SpectrumBar& bar, int32_t h, const SpectrumSettings& settings) {
    if (!settings.show_bars) return {};
    return bar_picture_place({bar.x, bar.top, settings.bar_width, h - bar.top});
}

Rect cap_place(const SpectrumBar& bar, const SpectrumSettings& settings) {
    if (!settings.show_peaks) return {};
    return {bar.x - cap_margin, bar.cap_y - cap_margin, 6 + 2 * cap_margin, 6 + 2 * cap_margin};
}

}  // namespace

Rect spectrum_changed_area(const std::vector<SpectrumBar>& from, const std::vector<SpectrumBar>& to, int32_t h,
                           const SpectrumSettings& settings) {
    Rect area;
    const auto add = [&](const std::vector<SpectrumBar>& frame, size_t i) {
        if (i >= frame.size()) return;
        area = bounding_box(area, bounding_box(bar_place(frame[i], h, settings), cap_place(frame[i], settings)));
    };
    for (size_t i = 0; i < std::max(from.size(), to.size()); ++i) {
        if (i < from.size() && i < to.size() && from[i] == to[i]) continue;
        add(from, i);
        add(to, i);
    }
    return area;
}

void SpectrumPanel::draw_frame(platform::Graphics& g, const std::vector<SpectrumBar>& bars, int32_t h,
                               std::optional<Rect> within) {
    g.flush();
    platform::Surface& pixels = g.target();
    const platform::PixelRect bounds =
        within ? platform::PixelRect{within->x, within->y, within->w, within->h} : pixels.bounds();
    const SpectrumPicture& cap = peak_cap_picture();
    // A bar whose place nothing drawn before it reaches (not the bars to its
    // left, nor their caps) is copied: over the clear ground that is the same.
    const int32_t cap_right = cap.content.x + cap.content.w - cap_margin;
    const bool bars_apart =
        settings_.bar_gap >= 0 && (!settings_.show_peaks || settings_.bar_width + settings_.bar_gap >= cap_right);
    const auto lay = [&](const SpectrumPicture& picture, const Rect& place, bool copy) {
        const platform::PixelRect& part = picture.content;
        const platform::PixelRect to =
            platform::intersect(bounds, {place.x + part.x, place.y + part.y, part.w, part.h});
        if (to.empty()) return;
        const platform::PixelRect from{to.x - place.x, to.y - place.y, to.w, to.h};
        if (copy)
            platform::copy_pixels(pixels, to.x, to.y, to.w, to.h, picture.image, from.x, from.y);
        else
            platform::alpha_blend(pixels, to, picture.image, from, 255, platform::BlendAlpha::PerPixel);
    };
    for (const SpectrumBar& bar : bars) {
        if (const Rect place = bar_place(bar, h, settings_); place.w > 0) {
            constexpr int32_t margin = SpectrumBarPictures::margin;
            lay(bar_pictures_.picture(settings_.bar_width, place.h - 2 * margin, bar_colour_), place, bars_apart);
        }
        if (const Rect place = cap_place(bar, settings_); place.w > 0) lay(cap, place, false);
    }
}

void SpectrumPanel::draw_bar(platform::Graphics& g, const Rect& rect) {
    const Rect place = bar_picture_place(rect);
    if (place.w <= 0) return;
    constexpr int32_t margin = SpectrumBarPictures::margin;
    g.draw_image(bar_pictures_.picture(rect.w, place.h - 2 * margin, bar_colour_).image, static_cast<float>(place.x),
                 static_cast<float>(place.y));
}

void SpectrumPanel::draw_wave_or_bar(platform::Graphics& g, const Rect& rect) {
    switch (static_cast<SpectrumMode>(mode_)) {
        case SpectrumMode::Spectrum:
            draw_bar(g, rect);
            break;
        case SpectrumMode::Oscilloscope:
            if (running_) draw_oscilloscope(g);
            break;
        case SpectrumMode::TrackLevels:
            if (running_) draw_track_levels(g);
            break;
        default:
            break;
    }
}

void SpectrumPanel::draw_oscilloscope(platform::Graphics& g) {
    audio_engine.sample_data(playing_channel(), oscilloscope_samples.data(), oscilloscope_sample_count);
    const auto points = oscilloscope_line(oscilloscope_samples.data(), height());
    for (size_t p = 1; p < points.size(); ++p)
        draw_line(&g, opaque_white, points[p - 1].x, points[p - 1].y, points[p].x, points[p].y, 2);
}

void SpectrumPanel::draw_track_levels(platform::Graphics& g) {
    const int32_t w = width(), h = height();
    fill_rect(&g, pack_argb(20, 255, 255, 255), 0, 0, w, h);
    const int32_t mid = h / 2;
    const int64_t length = audio_engine.length_bytes(playing_channel());
    const double f = length > 0 ? static_cast<double>(audio_engine.position_bytes(playing_channel())) / length : 0;
    const auto count = static_cast<int32_t>(track_levels_.size());
    const auto start = static_cast<int32_t>(f * count);
    int32_t last = 0, last_value = 0;
    for (int32_t j = std::max(start, 1); j <= count && j - start <= w; ++j) {
        const int32_t packed = track_levels_[static_cast<size_t>(j - 1)];
        last = j;
        last_value = packed;
        if (packed == 0) continue;
        const int16_t left = packed_low16(packed), right = packed_high16(packed);
        const ARGB colour = left < 50    ? make_argb(0xFF, 100)
                            : left > 100 ? pack_argb(150, 255, 255, 255)
                                         : make_argb(0xFF8080, 150);
        const auto x = static_cast<float>(j - start);
        draw_line(&g, colour, x, static_cast<float>(mid - static_cast<int32_t>(left / 32768.0 * mid)), x,
                  static_cast<float>(mid + static_cast<int32_t>(right / 32768.0 * mid)));
    }
    if (count != 0 && last_value != 0) return;
    if (track_level_total_ != 0) {
        draw_text(&g, text_styles_[0],
                  utf8_text("正在计算波形值.." + std::to_string(last) + "/" + std::to_string(track_level_total_)),
                  RectF{0, 15, static_cast<float>(w), 20}, false);
        return;
    }
    const auto x_play = static_cast<int32_t>(f * w);
    if (x_play > 0)
        fill_gradient_round_rect(&g, Rect{0, 0, x_play, h}, pack_argb(50, 0, 0, 0), make_argb(0x808080, 150),
                                 platform::LinearGradientMode::ForwardDiagonal, 0, 0, x_play, h);
    fill_rect(&g, make_argb(0x808080, 200), w - 80, 1, 80, 17);
    draw_text(&g, text_styles_[0], utf8_text("p:" + std::to_string(last)), RectF{static_cast<float>(w - 80), 2, 70, 16},
              false);
}

void SpectrumPanel::draw_greeting(platform::Graphics& g) {
    const auto w = static_cast<float>(width());
    draw_text_coloured(&g, text_styles_[1], make_wide_text(anniversary_), RectF{0, 5, w, 25},
                       make_argb(anniversary_colour_));
    draw_text(&g, text_styles_[0],
              make_wide_text(greeting_for_now() + platform::utf8_to_gb18030(" 欢迎使用 ") + app_info.title),
              RectF{0, 28, w, 20}, false);
}

void SpectrumPanel::paint(platform::Graphics& g) {
    shown_ = {};
    if (mode_ == static_cast<int32_t>(SpectrumMode::Buffering)) {
        fill_rect(&g, pack_argb(20, 255, 255, 255), 0, 0, width(), height());
        draw_text(&g, text_styles_[0], utf8_text("正在缓冲.." + std::to_string(buffer_percent_) + "%"),
                  RectF{0, 5, static_cast<float>(width()), 30}, false);
    } else if (running_ && mode_ == static_cast<int32_t>(SpectrumMode::Spectrum)) {
        g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        if (frame_ready_) {
            draw_frame(g, bars_, height(), repaint_area_);
        } else {
            draw_spectrum(g, Rect{0, 0, width(), height()});
            frame_ready_ = true;
        }
        shown_ = {true, bar_colour_, width(), height()};
    } else if (running_) {
        draw_wave_or_bar(g, Rect{});
    } else {
        draw_greeting(g);
    }
}
