// A skin window's buffers, chrome, caption buttons and presenting.
#include "framework/skin_window.h"

#include "framework/depth_list.h"
#include "framework/draw.h"
#include "framework/skin_resources.h"
#include "framework/skin_window_timers.h"
#include "platform/graphics/blit.h"
#include "platform/window/window_system.h"

namespace {

using platform::PixelRect;

const Image* caption_picture(CaptionButtonType type, int32_t state) {
    auto row = static_cast<size_t>(type);
    if (row >= skin_resources.caption_images.size() || state < 1 || state > 3) return nullptr;
    return skin_resources.caption_images[row][static_cast<size_t>(state)].get();
}

Size caption_picture_size(CaptionButtonType type) {
    const Image* picture = caption_picture(type, caption_normal);
    return picture ? Size{picture->width(), picture->height()} : Size{};
}

PixelRect pixel(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

// Restores `r` whole. The blit clip keeps widgets inside the frame, but the
// caption buttons reach into the border, and what they drew there must go too.
void restore_whole(BackBuffer& to, const WindowBackdrop& from, const Rect& r) {
    if (!to.surface) return;
    const std::optional<PixelRect> clip = to.surface->blit_clip();
    to.surface->set_blit_clip(std::nullopt);
    from.restore(*to.surface, pixel(r));
    to.surface->set_blit_clip(clip);
}

}  // namespace

void SkinWindow::make_buffers() {
    remake_back_buffer(composed_, window_rect_.w, window_rect_.h);
    note_changed({0, 0, window_rect_.w, window_rect_.h});
    // The composed buffer is the chrome plus the caption buttons: the chrome
    // is painted there and the backdrop keeps what restoring needs of it.
    paint_chrome(composed_);
    if (composed_.surface) backdrop_.keep(*composed_.surface);
    else backdrop_.clear();
    paint_caption_buttons(composed_.graphics.get());
    repaint_widgets();
}

void SkinWindow::free_buffers() {
    free_back_buffer(composed_);
    backdrop_.clear();
    changed_ = {};
}

void SkinWindow::take_buffers_back() {
    if (composed_.empty()) make_buffers();
}

void SkinWindow::paint_frame(BackBuffer& target) {
    paint_chrome(target);
    paint_caption_buttons(target.graphics.get());
}

void SkinWindow::repaint_widgets() {
    for (Handle cursor = node.self; next_in_depth_list(cursor) && host_hwnd_of(cursor) == window_;)
        send_widget_event(cursor, WidgetEvent::Composite, 0, 0);
}

void SkinWindow::present(std::optional<Rect> rect) {
    if (rect) note_changed(*rect);
    else if (layered_) note_changed({0, 0, window_rect_.w, window_rect_.h});
    if (transition_running_ || !window_ || !composed_.surface || changed_.empty()) return;
    // Both lists keep their room from one present to the next: presenting allocates nothing.
    std::vector<platform::PixelRect>& areas = present_areas_;
    areas.clear();
    for (const Rect& r : changed_.rects) areas.push_back(pixel(r));
    changed_.rects.clear();
    if (layered_) {
        platform::present_layered(window_, *composed_.surface, pixel(window_rect_), static_cast<uint8_t>(opacity_),
                                  areas);
        return;
    }
    for (const platform::PixelRect& area : areas) platform::present_area(window_, *composed_.surface, area);
}

void SkinWindow::restore_background(const Rect& area) {
    if (composed_.surface) backdrop_.restore(*composed_.surface, pixel(area));
}

void SkinWindow::note_changed(const Rect& area) {
    changed_ = add_changed_area(std::move(changed_), area, {0, 0, window_rect_.w, window_rect_.h});
}

Rect SkinWindow::measure_title() {
    if (hide_title_) return title_rect_;
    Size size = measure_text(title_, title_style_);
    title_rect_ = {0, 3, window_rect_.w, size.h};
    title_draw_rect_ = title_rect_;
    return title_rect_;
}

void SkinWindow::set_show_icon(bool show) {
    show_icon_ = show ? 1 : 0;
    rebuild_and_redraw();
}

void SkinWindow::paint_chrome(BackBuffer& target) {
    if (!target.graphics) return;
    platform::Graphics& g = *target.graphics;
    const int32_t i = frame_inset_, w = window_rect_.w, h = window_rect_.h;
    paint_border(g, 0, 0, w, h, theme_colour_, corner_radius_ + 1);
    paint_background(target);

    bool icon_drawn = false;
    if (show_icon_) {
        const platform::WindowClass* window_class = platform::find_class(platform::window_class_name(window_));
        if (window_class && !window_class->icon.empty()) icon_drawn = draw_icon(&g, &window_class->icon, 7 - i, 6);
    }
    title_draw_rect_.x = i + (icon_drawn ? 28 : 5);
    title_draw_rect_.y = i + 6;
    if (!hide_title_) draw_text(&g, title_style_, title_, rect_to_rectf(title_draw_rect_), true);

    if (frame_) {
        draw_rect_outline(&g, make_argb(theme_colour_, 50), i - 1, i - 1, w - 2 * i + 1, h - 2 * i + 1, 1);
        // Later blits into this buffer (caption backgrounds, widgets) stay inside the frame.
        target.surface->set_blit_clip(PixelRect{i, i, w - 2 * i, h - 2 * i});
    } else {
        fill_rect(&g, make_argb(0, 100), 0, 0, w, h);
    }
}

void SkinWindow::paint_border(platform::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h, ColourValue colour,
                              int32_t radius) {
    g.set_smoothing_mode(platform::SmoothingMode::HighQuality);
    const int32_t q = radius + 1;
    // The ring between the outer outline and the inner one.
    g.set_clip(add_round_rect_path(x, y, w, h, q));
    g.set_clip(add_round_rect_path(x + 5, y + 5, w - 11, h - 11, q), platform::CombineMode::Exclude);
    platform::Path stroke = add_round_rect_path(x + 5, y + 5, w - (radius > 3 ? 12 : 11), h - 11, q);
    struct Glow { float width; int32_t alpha; };
    constexpr Glow glows[] = {{12, 5}, {10, 15}, {8, 30}, {6, 45}, {4, 60}, {2, 70}};
    for (const Glow& glow : glows)
        g.draw_path(platform::solid_pen(make_argb(colour, glow.alpha), glow.width, platform::PenUnit::Pixel), stroke);
    g.reset_clip();
}

void SkinWindow::paint_background(BackBuffer& target) {
    if (!target.surface) return;
    const int32_t i = frame_inset_, w = window_rect_.w, h = window_rect_.h;
    const PixelRect inner{i, i, w - 2 * i, h - 2 * i};
    if (background_colour_ != 0 && background_transparency_ == 0) {
        // What blending an opaque colour at full strength gives, without a
        // layer as large as the window to blend from; in whole pixels, as a
        // new layer would draw it.
        if (!target.graphics) return;
        platform::Graphics& g = *target.graphics;
        const platform::SmoothingMode smoothing = g.smoothing_mode();
        g.set_smoothing_mode(platform::SmoothingMode::None);
        const PixelRect area = platform::intersect(target.surface->writable_area(), inner);
        fill_rect(&g, make_argb(background_colour_), area.x, area.y, area.w, area.h);
        g.set_smoothing_mode(smoothing);
        return;
    }
    BackBuffer layer = make_back_buffer(w, h);
    if (!layer.graphics) return;
    if (background_colour_ != 0) {
        fill_rect(layer.graphics.get(), make_argb(background_colour_), i, i, w - 2 * i, h - 2 * i);
    } else if (background_picture_) {
        const Image* picture = background_picture_.get();
        draw_nine_grid(layer.graphics.get(), picture, 0, 0, w, h, picture_margins_);
        if (background_style_ & 1) {
            draw_image_alpha(picture, layer.graphics.get(), {.dst_x = 0.f, .dst_y = 0.f});
            fill_gradient(picture, layer.graphics.get(), make_argb(background_colour_));
        } else {
            draw_image_alpha(picture, layer.graphics.get(),
                             {.dst_x = 0.f, .dst_y = 0.f, .dst_w = static_cast<float>(w), .dst_h = static_cast<float>(h)});
        }
    }
    layer.graphics->flush();
    platform::alpha_blend(*target.surface, inner, *layer.surface, inner,
                          static_cast<uint8_t>(255 - background_transparency_), platform::BlendAlpha::ConstantOnly);
}

int32_t SkinWindow::caption_buttons_width() const { return ::caption_buttons_width(caption_buttons_); }

Rect SkinWindow::caption_buttons_rect() const { return ::caption_buttons_rect(caption_buttons_, window_rect_.w); }

void SkinWindow::layout_caption_buttons(WindowStyleBits style) {
    if (!(style & 2)) {
        caption_buttons_.clear();
        return;
    }
    caption_buttons_ = caption_buttons_for_style(style);
    place_caption_buttons();
}

void SkinWindow::place_caption_buttons(std::optional<int32_t> right) {
    ::place_caption_buttons(caption_buttons_, right.value_or(window_rect_.w), frame_inset_, caption_picture_size);
    caption_area_ = caption_buttons_rect();
}

void SkinWindow::paint_caption_buttons(platform::Graphics* graphics, std::optional<int32_t> number,
                                       bool copy_background, bool fade) {
    if (!number) {
        platform::Graphics* g = graphics ? graphics : composed_.graphics.get();
        if (!g) return;
        if (&g->target() == composed_.surface.get()) {
            if (copy_background) restore_whole(composed_, backdrop_, caption_area_);
            note_changed(caption_area_);
        }
        for (const CaptionButton& b : caption_buttons_)
            draw_image_alpha(caption_picture(b.type, b.state), g,
                             {.dst_x = float(b.rect.x), .dst_y = float(b.rect.y), .dst_w = float(b.rect.w),
                              .dst_h = float(b.rect.h)});
        return;
    }
    if (*number < 1 || *number > static_cast<int32_t>(caption_buttons_.size())) return;
    CaptionButton& b = caption_buttons_[static_cast<size_t>(*number - 1)];
    if (fade) {
        if (b.state == b.shown_state) return;
        b.fade = 100;
        platform::set_timer(window_, make_timer_id(caption_fade_timer, static_cast<uint32_t>(*number)), 5);
        return;
    }
    platform::Graphics* g = graphics ? graphics : composed_.graphics.get();
    if (!g) return;
    if (copy_background) restore_whole(composed_, backdrop_, b.rect);
    if (&g->target() == composed_.surface.get()) note_changed(b.rect);
    draw_image_alpha(caption_picture(b.type, b.state), g,
                     {.dst_x = float(b.rect.x), .dst_y = float(b.rect.y), .dst_w = float(b.rect.w),
                      .dst_h = float(b.rect.h)});
}

void SkinWindow::fade_caption_button(int32_t number, uint32_t timer_id) {
    if (number < 1 || number > static_cast<int32_t>(caption_buttons_.size()) || !composed_.graphics) {
        platform::kill_timer(window_, timer_id);
        return;
    }
    CaptionButton& b = caption_buttons_[static_cast<size_t>(number - 1)];
    CaptionButton before = b;
    bool ended = step_caption_fade(b);
    restore_whole(composed_, backdrop_, b.rect);
    ImageAlphaArgs area{.dst_x = float(b.rect.x), .dst_y = float(b.rect.y), .dst_w = float(b.rect.w),
                        .dst_h = float(b.rect.h), .src_x = 0.f, .src_y = 0.f, .src_w = float(b.rect.w),
                        .src_h = float(b.rect.h)};
    area.transparency = 100 - b.fade;
    draw_image_alpha(caption_picture(b.type, before.shown_state), composed_.graphics.get(), area);
    area.transparency = b.fade;
    draw_image_alpha(caption_picture(b.type, b.state), composed_.graphics.get(), area);
    present(b.rect);
    if (ended) platform::kill_timer(window_, timer_id);
}

void SkinWindow::caption_button_mouse(std::optional<Point> point, uint32_t message) {
    const int32_t window = window_;
    const auto act = [this, window](CaptionButtonType type) {
        caption_button_action(type);
        // Closing may have destroyed the window: nothing left to handle.
        return window_ == window;
    };
    CaptionMouseOutcome outcome = ::caption_button_mouse(caption_buttons_, caption_area_, caption_pointer_state_,
                                                         point.value_or(cursor_client_pos()),
                                                         static_cast<CaptionMessage>(message), act);
    if (outcome.stopped) return;
    if (outcome.hand_cursor) {
        chrome_cursor_ = CursorKind::Hand;
        set_cursor_kind(window_, CursorKind::Hand);
    }
    for (int32_t number : outcome.repaint) paint_caption_buttons(composed_.graphics.get(), number, true, true);
}

void SkinWindow::caption_button_action(CaptionButtonType type) {
    if (call_caption_hook(type)) return;
    switch (type) {
    case CaptionButtonType::Close: platform::send_message(window_, platform::WM_CLOSE); break;
    case CaptionButtonType::Menu: platform::send_message(window_, 4); break;
    case CaptionButtonType::Minimize: platform::show_window(window_, platform::SW_MINIMIZE); break;
    case CaptionButtonType::Maximize: maximise(); break;
    case CaptionButtonType::Restore: restore(); break;
    case CaptionButtonType::Inert: break;
    }
}

bool SkinWindow::call_caption_hook(CaptionButtonType type) { return caption_hook_ && caption_hook_(window_, type) != 0; }

void SkinWindow::maximise() {
    for (CaptionButton& b : caption_buttons_) {
        if (b.type != CaptionButtonType::Maximize) continue;
        b.type = CaptionButtonType::Restore;
        break;
    }
    restore_rect_ = window_rect_;
    layout_suspended_ = 1;
    platform::show_window(window_, platform::SW_MAXIMIZE);
    layout_suspended_ = 0;
    // Exactly the usable area of the window's display.
    platform::move_window(window_, platform::work_area(window_));
}

void SkinWindow::restore() {
    platform::show_window(window_, platform::SW_RESTORE);
    // The button maximises again, and the window returns to where it stood.
    for (CaptionButton& b : caption_buttons_) {
        if (b.type != CaptionButtonType::Restore) continue;
        b.type = CaptionButtonType::Maximize;
        break;
    }
    if (restore_rect_.w > 0 && restore_rect_.h > 0) move_resize(restore_rect_.x, restore_rect_.y, restore_rect_.w, restore_rect_.h);
}
