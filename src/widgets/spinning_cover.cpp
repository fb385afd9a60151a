#include "widgets/spinning_cover.h"

#include <algorithm>
#include <memory>

#include "platform/graphics/blit.h"
#include "widgets/cover_angle.h"

namespace {

// A brush over a picture that lives longer than the brush.
platform::TextureBrush texture_of(const Image& picture) {
    return platform::TextureBrush{std::shared_ptr<const Image>(&picture, [](const Image*) {}),
                                  platform::WrapMode::Tile, {}};
}

}  // namespace

bool SpinningCover::create(Handle parent, const Rect& rect, ImagePtr&& picture, bool visible, CoverShape shape,
                           bool disc_mode, int32_t interval_ms) {
    if (!attach(parent, rect, {}, false, visible, false)) return false;
    disc_mode_ = disc_mode ? 1 : 0;
    direction_ = 1;
    interval_ = interval_ms;
    base_rect_ = rect;
    picture_ = std::move(picture);
    disc_source_ = nullptr;
    shape_ = shape;
    repaint();
    return true;
}

void SpinningCover::set_picture(ImagePtr picture, bool redraw) {
    picture_ = std::move(picture);
    disc_source_ = nullptr;
    if (redraw) invalidate();
}

void SpinningCover::set_rotating(bool stop, std::optional<int32_t> direction) {
    if (stop) {
        stop_timer(timer_key);
        running_ = 0;
    } else if (running_ == 1) {
        angle_ = 1;
        invalidate();
    } else {
        if (direction) direction_ = *direction;
        running_ = start_timer(timer_key, interval_, 1) ? 1 : 0;
    }
}

const Image& SpinningCover::disc_of(const Image& picture) {
    if (disc_source_ == &picture) return disc_;
    constexpr float size = static_cast<float>(disc_size);
    // 1:1: a larger picture is cut at the disc, a smaller one leaves the rest clear.
    Image part(disc_size, disc_size);
    {
        platform::Graphics g(part);
        const platform::RectF area{0, 0, std::min(size, static_cast<float>(picture.width())),
                                   std::min(size, static_cast<float>(picture.height()))};
        g.draw_image(picture, area, area);
        g.flush();
    }
    disc_ = Image(disc_size, disc_size);
    {
        platform::Graphics g(disc_);
        g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        g.fill_ellipse(texture_of(part), {0, 0, size, size});
        g.flush();
    }
    disc_source_ = &picture;
    return disc_;
}

void SpinningCover::render_rotated(platform::Graphics& graphics, int32_t angle, const Image* picture) {
    if (!picture || picture->empty()) return;
    constexpr float size = static_cast<float>(disc_size);
    const Image& disc = disc_of(*picture);
    graphics.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    if (angle <= 0) {
        graphics.draw_image(disc, platform::RectF{0, 0, size, size});
        return;
    }
    // A circle turned about its centre stays inside itself: the cut disc is
    // turned pixel by pixel (cairo's turned drawing took several times as
    // long, most of a playing program's time) and drawn unturned.
    if (turned_.width() != disc_size) turned_ = Image(disc_size, disc_size);
    platform::turn_pixels(turned_, disc, angle);
    graphics.draw_image(turned_, 0, 0);
}

void SpinningCover::paint(platform::Graphics& graphics) {
    if (disc_mode_ != 0) {
        render_rotated(graphics, angle_, picture_.get());
        return;
    }
    if (!picture_ || picture_->empty()) return;
    if (shape_ == CoverShape::Circle) {
        graphics.clear(0);
        graphics.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        const platform::RectF circle{5, 5, static_cast<float>(base_rect_.w - 10), static_cast<float>(base_rect_.h - 10)};
        graphics.fill_ellipse(texture_of(*picture_), circle);
        if (hovered_ == 1) graphics.draw_arc(platform::solid_pen(0xFFFFFFFF, 2.0f), circle, 0, 360);
        return;
    }
    graphics.draw_image(*picture_, platform::RectF{0, 0, static_cast<float>(width()), static_cast<float>(height())});
}

void SpinningCover::on_timer(const TimerEvent& event) {
    if (event.key != timer_key) return;
    angle_ = next_cover_angle(angle_, direction_);
    invalidate();
}

void SpinningCover::on_destroy() {
    picture_.reset();
    disc_source_ = nullptr;
    disc_ = Image();
    turned_ = Image();
    stop_timer(timer_key);
    running_ = 0;
}

void SpinningCover::on_mouse_enter() {
    hovered_ = 1;
    invalidate();
}

void SpinningCover::on_mouse_leave() {
    hovered_ = 0;
    invalidate();
}
