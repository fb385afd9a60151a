#include "playback/album_panel.h"

#include <cmath>

#include "framework/skin_resources.h"
#include "library/player_state.h"
#include "platform/code_page.h"
#include "platform/graphics/blit.h"
#include "playback/audio_engine.h"
#include "widgets/widget_drawing.h"

AlbumPanel album_panel;

namespace {

constexpr int32_t cover_w = panel_cover_w, cover_h = panel_cover_h, cover_y = 11;
constexpr int32_t mirror_y = 160, reflection_rows = 50;

ImagePtr skin_picture(std::string_view name, std::optional<int32_t> size = std::nullopt) {
    return decode_image(fetch_skin_resource(name), size, size);
}

}  // namespace

int32_t reflection_alpha(int32_t i) { return (255 * reflection_rows - i * 255) / reflection_rows; }

int32_t whole_kbps(float kbps) { return static_cast<int32_t>(std::trunc(std::round(kbps * 10.0) / 10.0)); }

bool AlbumPanel::create(Handle parent, const Rect& rect, const std::string& title, int32_t mode) {
    if (!attach(parent, rect, {}, false, true)) return false;
    cover_picture_ = skin_picture("\\icons\\logo2.png");
    record_backdrop_ = skin_picture("\\a\\01.png");
    mode_ = mode;
    title_ = title;
    FontSpec font = make_font_spec(32, std::nullopt, 19, make_argb(0xFFFFFF));
    text_style_ = make_text_style(font);
    reflection_rows_ = std::make_unique<Image>(cover_w, reflection_rows);
    const bool record = mode != 0;
    disc_.create(parent,
                 {(rect.w - SpinningCover::disc_size) / 2, 18, SpinningCover::disc_size, SpinningCover::disc_size},
                 skin_picture("\\a\\03.png", SpinningCover::disc_size), record, CoverShape::Plain, true, 50);
    needle_.create(parent, {0, 0, rect.w, rect.h}, record);
    repaint();
    return true;
}

void AlbumPanel::set_cover(const PanelPictures& pictures, const std::string& title, int32_t bitrate_kbps) {
    if (pictures.cover && pictures.disc) {
        cover_picture_ = pictures.cover;
        disc_.set_picture(std::make_unique<Image>(*pictures.disc), false);
    } else {
        cover_picture_ = skin_picture("\\icons\\logo2.png");
        disc_.set_picture(skin_picture("\\a\\03.png", SpinningCover::disc_size), false);
    }
    title_ = title;
    bitrate_kbps_ = bitrate_kbps;
    invalidate();
    if (disc_.is_visible()) disc_.invalidate();
}

void AlbumPanel::set_display_mode(int32_t mode) {
    mode_ = mode;
    if (mode != 0) {
        disc_.visible(true);
        needle_.visible(true);
        if (playing_channel_is(platform::Activity::Playing)) disc_.set_rotating(false);
    } else {
        disc_.set_rotating(true);
        disc_.visible(false);
        needle_.visible(false);
    }
    invalidate();
}

void AlbumPanel::set_playing(int32_t on) {
    if (on == 1 && playing_channel_is(platform::Activity::Playing))
        disc_.set_rotating(false);
    else if (mode_ == static_cast<int32_t>(AlbumMode::Record))
        disc_.set_rotating(true);
    needle_.set_state(on);
    invalidate();
}

void AlbumPanel::on_visibility_changed(bool shown) {
    if (mode_ != static_cast<int32_t>(AlbumMode::Record)) return;
    disc_.visible(shown);
    needle_.visible(shown);
}

void AlbumPanel::on_resized() {
    disc_.move_resize((width() - SpinningCover::disc_size) / 2);
    needle_.move_resize(std::nullopt, std::nullopt, width());
}

void AlbumPanel::on_mouse_enter() {
    hovered_ = 1;
    invalidate();
}

void AlbumPanel::on_mouse_leave() {
    hovered_ = 0;
    invalidate();
}

void AlbumPanel::on_destroy() {
    disc_.set_rotating(true);
    cover_picture_.reset();
    record_backdrop_.reset();
    reflection_rows_.reset();
    free_text_style(text_style_);
}

void AlbumPanel::paint(platform::Graphics& g) {
    if (mode_ == static_cast<int32_t>(AlbumMode::Cover)) {
        paint_cover(g);
    } else if (mode_ == static_cast<int32_t>(AlbumMode::Record)) {
        g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        if (record_backdrop_)
            g.draw_image(*record_backdrop_, platform::RectF{static_cast<float>((width() - 250) / 2), 10, 250, 242});
    }
}

void AlbumPanel::paint_cover(platform::Graphics& g) {
    const int32_t w = width(), h = height(), x0 = (w - cover_w) / 2;
    if (cover_picture_)
        g.draw_image(*cover_picture_, platform::RectF{static_cast<float>(x0), cover_y, cover_w, cover_h});
    g.flush();
    paint_reflection(x0);
    if (!hovered_) return;
    fill_rect(&g, pack_argb(100, 0, 0, 0), x0, cover_y, cover_w, 30);
    fill_rect(&g, pack_argb(100, 0, 0, 0), x0, h - 100, cover_w, 30);
    const float text_x = static_cast<float>(w - cover_w) / 2;
    draw_text(&g, text_style_,
              make_wide_text(platform::utf8_to_gb18030("音质：") + std::to_string(bitrate_kbps_) + " kbps"),
              RectF{text_x, 12, cover_w, 21}, false);
    draw_text(&g, text_style_, make_wide_text(title_), RectF{text_x, static_cast<float>(h - 93), 195, 21}, false);
}

// Row 160 - i is blended onto row 160 + i, fading out over 50 rows. The
// source rows are copied first: a surface is never read while it is written.
void AlbumPanel::paint_reflection(int32_t x0) {
    platform::Surface* buffer = back_buffer_dc();
    if (!buffer || !reflection_rows_) return;
    platform::copy_pixels(*reflection_rows_, 0, 0, cover_w, reflection_rows, *buffer, x0, mirror_y - reflection_rows);
    for (int32_t i = 1; i <= reflection_rows; ++i)
        platform::alpha_blend(*buffer, {x0, mirror_y + i, cover_w, 1}, *reflection_rows_,
                              {0, reflection_rows - i, cover_w, 1}, static_cast<uint8_t>(reflection_alpha(i)),
                              platform::BlendAlpha::PerPixel);
}
