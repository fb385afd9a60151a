// Creation, properties and destruction of a skin window.
#include "framework/skin_window.h"

#include "framework/depth_list.h"
#include "framework/toolkit.h"
#include "framework/toolkit_defaults.h"
#include "framework/window_proc.h"
#include "framework/window_props.h"
#include "platform/code_page.h"
#include "platform/window/window_system.h"

#include <algorithm>

namespace {

platform::PixelRect to_pixel(const Rect& r) { return {r.x, r.y, r.w, r.h}; }
Rect from_pixel(const platform::PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

SkinWindow::SkinWindow() = default;

SkinWindow::~SkinWindow() { destroy(); }

// Asked on every message and every composed area: the platform window
// carries the object itself, from registering until unregistering.
SkinWindow* SkinWindow::from_window(int32_t window) {
    return window == 0 ? nullptr : static_cast<SkinWindow*>(platform::user_data(window));
}

uint32_t SkinWindow::repaint_message() {
    if (update_rect_message == 0) register_update_message();
    return update_rect_message;
}

intptr_t pack_update_rect(const Rect& r) {
    // Window coordinates fit in 16 bits each.
    auto half = [](int32_t v) { return static_cast<uint64_t>(static_cast<uint16_t>(v)); };
    return static_cast<intptr_t>(half(r.x) | half(r.y) << 16 | half(r.w) << 32 | half(r.h) << 48);
}

Rect unpack_update_rect(intptr_t lparam) {
    auto v = static_cast<uint64_t>(lparam);
    auto half = [&](int shift) { return static_cast<int32_t>(static_cast<int16_t>((v >> shift) & 0xFFFF)); };
    return {half(0), half(16), half(32), half(48)};
}

void SkinWindow::release() { destroy(); }

bool SkinWindow::create(const SkinWindowOptions& o) {
    if (window_ != 0) return false;
    WindowStyleBits style = o.style.value_or(default_window_style());
    caption_drag_ = o.caption_drag.value_or(1);
    hide_title_ = o.hide_title ? 1 : 0;
    frame_ = o.frame;
    caption_reserve_ = o.caption_reserve == 0 ? 150 : o.caption_reserve;

    std::string class_name = o.class_name.empty() ? kToolkitClassName : o.class_name;
    if (!platform::find_class(class_name)) register_window_class(class_name);

    Rect rect = o.rect.value_or(Rect{0, 0, 380, 250});
    platform::WindowSpec window_spec;
    window_spec.class_name = class_name;
    window_spec.title = o.title.to_utf16();
    window_spec.rect = to_pixel(rect);
    window_spec.skip_taskbar = (style & 16) != 0;
    window_spec.popup = o.popup;
    window_ = platform::create_window(window_spec);
    if (window_ == 0) return false;

    Handle handle = register_window_node(*this);
    node.host = window_;
    set_window_prop(window_, WindowProp::WindowHandle, handle);
    append_window(handle);
    set_window_prop(window_, WindowProp::WindowObject, abs_int(handle));
    platform::set_user_data(window_, this);
    platform::set_window_proc(window_, toolkit_window_proc);

    if (style & 1) {
        platform::PixelRect screen = platform::screen_bounds();
        rect.x = screen.x + (screen.w - rect.w) / 2;
        rect.y = screen.y + (screen.h - rect.h) / 2;
    }
    platform::move_window(window_, to_pixel(rect));
    window_rect_ = from_pixel(platform::window_rect(window_));

    layout_caption_buttons(style);
    if (!hide_title_) {
        FontSpec font = o.title_font ? *o.title_font : FontSpec{};
        title_style_ = make_text_style(font);
    }
    set_title(o.title.to_ansi());

    background_colour_ = o.background_colour;
    theme_colour_ = background_colour_;
    if (!o.picture_bytes.empty()) {
        background_colour_ = 0;
        background_picture_ = decode_image(o.picture_bytes);
        theme_colour_ = background_picture_ ? colour_value_of(centre_colour(*background_picture_)) : 0;
    }
    background_style_ = o.background_style;
    min_width_ = o.min_width == 0 ? rect.w : o.min_width;
    min_height_ = o.min_height == 0 ? rect.h : o.min_height;
    platform::set_minimum_size(window_, min_width_, min_height_);
    return true;
}

void SkinWindow::destroy() {
    if (node.self == 0 && window_ == 0) return;
    Handle handle = node.self;
    int32_t window = window_;
    stop_transition();
    unlink_handle(handle);
    unregister_handle(handle);
    platform::set_user_data(window, nullptr);
    free_back_buffer(composed_);
    backdrop_.clear();
    background_picture_.reset();
    free_text_style(title_style_);
    clear_window_props(window);

    title_.clear();
    caption_buttons_.clear();
    layout_suspended_ = drag_started_ = corner_radius_ = leave_tracking_armed_ = 0;
    background_style_ = caption_drag_ = background_colour_ = 0;
    title_rect_ = caption_area_ = picture_margins_ = Rect{};
    background_transparency_ = caption_pointer_state_ = layered_ = 0;
    pre_hook_ = post_hook_ = nullptr;
    caption_hook_ = nullptr;
    opacity_ = 255;
    transition_kind_ = TransitionKind::None;
    transition_interval_ = 16;
    frame_ = 0;
    caption_reserve_ = 150;
    node = NodeFields{};
    window_ = 0;

    // Last: the platform sends WM_DESTROY, which finds the window already gone.
    if (platform::is_window(window)) platform::destroy_window(window);
}

bool SkinWindow::is_window_enabled() const { return window_ != 0 && platform::is_enabled(window_); }

ColourValue SkinWindow::theme_colour(std::optional<ColourValue> set) {
    if (set) theme_colour_ = *set;
    return theme_colour_;
}

ColourValue SkinWindow::background_colour(ColourValue colour) {
    if (colour != 0) {
        background_picture_.reset();
        background_colour_ = colour;
        theme_colour_ = colour;
        rebuild_and_redraw();
    }
    return background_colour_;
}

void SkinWindow::centre_on_screen() {
    platform::PixelRect screen = platform::screen_bounds();
    move_resize(screen.x + (screen.w - window_rect_.w) / 2, screen.y + (screen.h - window_rect_.h) / 2);
}

void SkinWindow::show(int command) {
    if (window_) show_native(command);
}

// A show's transition presents the window's picture at its first step and
// copies it for the later steps only once the window is up, before anything
// can draw into the picture again: the copy, as large as the window, no
// longer delays the window's appearing.
void SkinWindow::show_native(int command) {
    showing_now_ = true;
    platform::show_window(window_, command);
    showing_now_ = false;
    transition_.take_deferred_snapshot();
}

bool SkinWindow::set_background_image(std::string bytes, std::optional<int32_t> softening) {
    if (softening && *softening != 0) bytes = rescale_image(bytes, *softening);
    return set_background_picture(decode_image(bytes));
}

bool SkinWindow::set_background_picture(ImagePtr picture) {
    if (!picture) return false;
    background_picture_ = std::move(picture);
    background_colour_ = 0;
    theme_colour_ = colour_value_of(centre_colour(*background_picture_));
    rebuild_and_redraw();
    return true;
}

void SkinWindow::set_hooks(std::optional<CaptionHook> caption_hook, std::optional<MessageHook> pre_hook,
                           std::optional<MessageHook> post_hook) {
    if (caption_hook) caption_hook_ = std::move(*caption_hook);
    if (pre_hook) pre_hook_ = std::move(*pre_hook);
    if (post_hook) post_hook_ = std::move(*post_hook);
}

void SkinWindow::move_resize(std::optional<int32_t> x, std::optional<int32_t> y, std::optional<int32_t> w,
                             std::optional<int32_t> h) {
    if (!window_) return;
    platform::move_window(window_, {x.value_or(window_rect_.x), y.value_or(window_rect_.y), w.value_or(window_rect_.w),
                                    h.value_or(window_rect_.h)});
}

void SkinWindow::set_title(std::string_view ansi) {
    title_.set_ansi(ansi);
    if (window_) platform::set_title(window_, title_.to_utf16());
    measure_title();
}

std::string SkinWindow::title_text() const { return title_.to_ansi(); }

int32_t SkinWindow::caption_drag(std::optional<int32_t> set) {
    if (set) caption_drag_ = *set;
    return caption_drag_;
}

void SkinWindow::redraw(bool now) {
    if (!window_) return;
    if (layered_) {
        present(Rect{0, 0, window_rect_.w, window_rect_.h});
        return;
    }
    platform::invalidate_window(window_);
    if (now) platform::update_window(window_);
}

void SkinWindow::rebuild_buffers() { make_buffers(); }

void SkinWindow::rebuild_and_redraw() {
    make_buffers();
    redraw(true);
}

void SkinWindow::refresh_all() {
    place_caption_buttons();
    broadcast_to_subtree(node.self, WidgetEvent::Repaint, 0, 0);
    make_buffers();
    redraw(true);
}

bool SkinWindow::visible(std::optional<bool> set) {
    if (!window_) return false;
    if (set) show_native(*set ? platform::SW_SHOW : platform::SW_HIDE);
    return platform::is_visible(window_);
}

bool SkinWindow::disabled(std::optional<bool> set) {
    if (!window_) return false;
    if (set) platform::enable_window(window_, !*set);
    return !platform::is_enabled(window_);
}

bool SkinWindow::topmost(std::optional<bool> set) {
    if (!window_) return false;
    if (set) platform::set_topmost(window_, *set);
    return platform::is_topmost(window_);
}

int32_t SkinWindow::resizable(std::optional<int32_t> set) {
    if (set) resizable_ = *set;
    return resizable_;
}

bool SkinWindow::set_layered(bool layered, bool present_now, bool keep_inset) {
    if (!layered) {
        frame_inset_ = 0;
        return layered_ != 0;
    }
    if (!keep_inset) frame_inset_ = 5;
    set_ex_style_bit(window_, 0, WS_EX_LAYERED);
    layered_ = 1;
    if (present_now) present(Rect{0, 0, window_rect_.w, window_rect_.h});
    place_caption_buttons();
    make_buffers();
    return true;
}

int32_t SkinWindow::set_opacity(std::optional<int32_t> alpha, bool rebuild) {
    if (alpha) opacity_ = *alpha & 255;
    if (rebuild) rebuild_and_redraw();
    return alpha.value_or(0);
}

bool SkinWindow::enable_blur_behind(bool, int32_t, std::optional<Rect>) { return false; }

std::optional<TransitionKind> SkinWindow::set_transition(std::optional<TransitionKind> kind, int32_t interval_ms,
                                                         TransitionDone done) {
    if (kind) {
        transition_kind_ = *kind;
        transition_done_ = std::move(done);
        transition_interval_ = interval_ms == 0 ? 16 : interval_ms;
    }
    return kind;
}

int32_t SkinWindow::background_transparency(std::optional<int32_t> set) {
    if (set) background_transparency_ = *set;
    return background_transparency_;
}

void SkinWindow::apply_round_region(int32_t, bool) {
    // No operation gives a window a corner radius, so there is never a
    // rounded region to apply or remove.
}

bool set_ex_style_bit(int32_t window, int32_t remove, int32_t add) {
    if (!platform::is_window(window)) return false;
    int32_t old = (platform::is_topmost(window) ? WS_EX_TOPMOST : 0) | (platform::is_layered(window) ? WS_EX_LAYERED : 0);
    int32_t now = (old & ~remove) | add;
    if (now == old) return false;
    if (bit_set(now ^ old, WS_EX_TOPMOST)) platform::set_topmost(window, bit_set(now, WS_EX_TOPMOST));
    if (bit_set(now ^ old, WS_EX_LAYERED)) platform::set_layered(window, bit_set(now, WS_EX_LAYERED));
    return true;
}

bool bit_set(int32_t value, int32_t mask) { return (value & mask) != 0; }

void SkinWindow::track_mouse_leave() {
    if (window_) platform::track_mouse_leave(window_);
}

Point SkinWindow::cursor_client_pos() const {
    platform::ScreenPoint p = platform::cursor_pos();
    if (window_) p = platform::screen_to_client(window_, p);
    return {p.x, p.y};
}
