#include "shell/startup_splash.h"

#include "framework/draw.h"
#include "framework/skin_resources.h"
#include "library/app_info.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/graphics/gif_frames.h"
#include "playback/greeting.h"
#include "widgets/widget_drawing.h"

#include <algorithm>
#include <utility>

namespace {

constexpr FontStyleBits centred_bold = FontStyleBit::Bold | FontStyleBit::AlignCenter | FontStyleBit::LineCenter;
constexpr std::string_view first_status_utf8 = "正在配置文件...";

// The status line's font, then the caption's.
std::array<FontSpec, 2> splash_font_specs() {
    return {make_font_spec(centred_bold, std::nullopt, std::nullopt, make_argb(white_colour_value, 180)),
            make_font_spec(centred_bold, std::nullopt, 25, make_argb(white_colour_value, 180))};
}

}  // namespace

// Drawn as the splash draws its texts: measuring and drawing each load fonts of their own.
void load_startup_splash_fonts() {
    const WideText status = make_wide_text(platform::utf8_to_gb18030(first_status_utf8));
    Image scratch(400, 40);
    Graphics graphics(scratch);
    for (FontSpec font_spec : splash_font_specs()) {
        TextStyle style = make_text_style(font_spec);
        draw_text(&graphics, style, status, RectF{0, 0, 400, 40}, false);
        free_text_style(style);
    }
}

int32_t splash_frame_interval_ms(int32_t first_delay_cs) { return std::max(10, first_delay_cs * 6); }

bool StartupSplash::create(Handle parent, const Rect& rect) {
    if (!attach(parent, rect, {}, false, true)) return false;
    progress_ = frame_index_ = frame_count_ = 0;
    delays_.clear();
    std::array<FontSpec, 2> font_specs = splash_font_specs();
    for (size_t i = 0; i < font_specs.size(); ++i) text_styles_[i] = make_text_style(font_specs[i]);
    status_text_ = platform::utf8_to_gb18030(first_status_utf8);
    int32_t colour = 0;
    caption_text_ = anniversary_text(1, colour);
    caption_colour_ = colour != 0 ? static_cast<ColourValue>(colour) : white_colour_value;
    if (caption_text_.empty()) caption_text_ = app_info.title + "player v" + app_info.version;
    repaint();
    return true;
}

void StartupSplash::start() {
    frame_count_ = load_gif(fetch_skin_resource("\\win\\time.gif"), frame_dimension_time);
    if (frame_count_ < 1) return;
    frame_index_ = 0;
    if (!frame_delays(delays_) || delays_.empty()) return;
    start_timer(timer_key, splash_frame_interval_ms(delays_[0]));
}

void StartupSplash::advance(int32_t n) { progress_ = std::min(progress_ + n, width()); }

void StartupSplash::set_status(std::string_view text) { status_text_ = std::string(text); }

int32_t StartupSplash::load_gif(std::string bytes, std::string_view dimension) {
    gif_.reset();
    active_frame_ = 0;
    if (dimension != frame_dimension_time) return 0;
    gif_bytes_ = std::move(bytes);  // the reader decodes from them while the animation runs
    gif_ = platform::GifFrameReader::open(platform::byte_span(gif_bytes_));
    if (!gif_) return 0;
    delays_ = gif_->layout().delays_cs;
    return gif_->frame_count();
}

bool StartupSplash::frame_delays(std::vector<int32_t>& delays) {
    PropertyItem item;
    if (!property_item(frame_delay_property, item)) return false;
    delays.assign(static_cast<size_t>(item.length / 4), 0);
    for (size_t i = 0; i < delays.size(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(item.value.data()) + i * 4;
        delays[i] = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
    }
    return true;
}

bool StartupSplash::select_frame(std::string_view dimension, int32_t index) {
    if (dimension != frame_dimension_time || !gif_ || index < 0 || index >= gif_->frame_count()) return false;
    active_frame_ = index;
    return true;
}

bool StartupSplash::property_item(int32_t id, PropertyItem& item) {
    if (id != frame_delay_property || !gif_) return false;
    item = {id, static_cast<int32_t>(delays_.size() * 4), 4, {}};
    for (const int32_t delay : delays_) {
        for (int shift = 0; shift < 32; shift += 8) item.value += static_cast<char>((delay >> shift) & 0xFF);
    }
    return true;
}

void StartupSplash::paint(platform::Graphics& graphics) {
    const auto w = static_cast<float>(width());
    if (select_frame(frame_dimension_time, frame_index_)) {
        if (const Image* frame = gif_->frame(active_frame_))
            draw_image_alpha(frame, &graphics, {.dst_x = 0, .dst_y = 0, .dst_w = w, .dst_h = static_cast<float>(gif_height)});
    }
    draw_text(&graphics, text_styles_[0], make_wide_text(status_text_), RectF{5, 450, w - 5, 20}, false);
    draw_text_coloured(&graphics, text_styles_[1], make_wide_text(caption_text_), RectF{5, 370, w - 5, 30},
                       make_argb(caption_colour_, 180));
    fill_rect(&graphics, make_argb(caption_colour_, 150), 0, 495, progress_, 5);
}

void StartupSplash::on_timer(const TimerEvent& event) {
    if (event.key != timer_key || frame_count_ < 1) return;
    frame_index_ = (frame_index_ + 1) % frame_count_;
    invalidate();
}

void StartupSplash::on_destroy() {
    for (TextStyle& style : text_styles_) free_text_style(style);
    gif_.reset();
    gif_bytes_ = std::string();  // clear() would keep the 300 KB for the rest of the run
    stop_timer(timer_key);
}
