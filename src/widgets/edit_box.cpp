#include "widgets/edit_box.h"

#include "framework/clipboard.h"
#include "framework/draw.h"
#include "framework/skin_window.h"
#include "platform/graphics/text_layout.h"
#include "platform/window/window_system.h"
#include "widgets/edit_layout.h"
#include "widgets/widget_drawing.h"

#include <algorithm>

namespace {

platform::RectF to_platform(const RectF& r) { return {r.x, r.y, r.w, r.h}; }
RectF from_platform(const platform::RectF& r) { return {r.x, r.y, r.w, r.h}; }
// The modifier keys as of the key being handled.
KeyModifiers event_modifiers() { return {platform::key_is_down(platform::VK_CONTROL)}; }

std::optional<std::u16string> read_clipboard_text() {
    auto backend = clipboard_backend();
    return backend ? backend->text() : std::nullopt;
}

}  // namespace

EditBox::~EditBox() { release(); }

WideText EditBox::text() const { return WideText::from_utf16(edit_.text); }

std::string EditBox::text_ansi() const { return text().to_ansi(); }

void EditBox::set_text(std::string_view ansi) {
    set_edit_text(edit_, make_wide_text(ansi).to_utf16());
    scroll_to_caret(0);
    scroll_to_caret(4);
    invalidate();
}

int32_t EditBox::set_caret(std::optional<int32_t> position) {
    if (position) {
        edit_.caret = *position;
        clamp_edit_positions(edit_);
    }
    invalidate();
    return edit_.caret;
}

bool EditBox::create(Handle parent, const Rect& rect, const EditBoxOptions& o) {
    if (!attach(parent, rect, make_wide_text(o.text), true, o.visible, o.disabled)) return false;
    edit_ = EditText{};
    edit_.input_mode = static_cast<InputMode>(o.input_mode);
    selection_colour_ = o.selection_colour.value_or(pack_argb(254, 230, 76, 102));
    selected_text_colour_ = o.selected_text_colour.value_or(0xFF000000);
    fill_colour_ = o.fill_colour.value_or(pack_argb(254, 28, 187, 157));
    border_colour_ = o.border_colour.value_or(pack_argb(254, 30, 34, 35));
    hover_border_colour_ = o.hover_border_colour.value_or(pack_argb(254, 30, 34, 35));
    caret_colour_ = o.caret_colour.value_or(0xFF000000);
    corner_radius_ = o.corner_radius;
    FontSpec font_spec = o.font;
    text_style_ = make_text_style(font_spec, true, true);
    edit_.text = Widget::text().to_utf16();
    edit_.caret = static_cast<int32_t>(edit_.text.size());

    icon_shown_ = o.icon;
    if (o.icon) {
        icon_ = decode_image(o.icon_bytes);
        icon_width_ = image_width(icon_.get());
        icon_height_ = image_height(icon_.get());
    }
    layout_rect_ = RectF{};
    text_area_ = RectF{3, 0, static_cast<float>(rect.w - 6 - (icon_ ? icon_width_ : 0)), static_cast<float>(rect.h)};
    edit_.max_length = -1;
    border_shown_ = background_shown_ = true;
    scroll_to_caret(0);
    repaint();
    return true;
}

void EditBox::set_max_length(std::optional<int32_t> n) { edit_.max_length = n.value_or(-1); }

void EditBox::set_padding(const RectF& text_area) { text_area_ = text_area; }

void EditBox::set_icon(std::string_view picture_bytes) {
    icon_ = decode_image(picture_bytes);
    invalidate();
}

void EditBox::set_background_image(std::string_view picture_bytes) { background_image_ = decode_image(picture_bytes); }

void EditBox::add_colour_range(int32_t start, int32_t length, ARGB colour) {
    colour_ranges_.push_back({start, length, colour});
}

bool EditBox::remove_colour_range(int32_t start, int32_t length) {
    auto found = std::find_if(colour_ranges_.begin(), colour_ranges_.end(),
                              [&](const ColourRange& r) { return r.start == start && r.length == length; });
    if (found == colour_ranges_.end()) return false;
    colour_ranges_.erase(found);
    return true;
}

void EditBox::set_border_shown(bool shown) { border_shown_ = shown; }
void EditBox::set_background_shown(bool shown) { background_shown_ = shown; }
void EditBox::set_caret_colour(ARGB colour) { caret_colour_ = colour; }

InputMode EditBox::set_input_mode(std::optional<InputMode> mode) {
    edit_.input_mode = mode.value_or(InputMode::Any);
    invalidate();
    return edit_.input_mode;
}

FontSpec EditBox::font(const std::optional<FontSpec>& font_spec) {
    if (font_spec) {
        free_text_style(text_style_);
        FontSpec copy = *font_spec;
        text_style_ = make_text_style(copy, true, true);
    }
    return text_style_.font_spec;
}

float EditBox::prefix_width(int32_t count) const {
    if (!text_style_.font || !text_style_.format || count <= 0) return 0;
    const std::u16string_view prefix = std::u16string_view(edit_.text).substr(0, static_cast<size_t>(count));
    return platform::measure_string(prefix, *text_style_.font, *text_style_.format).box.w;
}

void EditBox::scroll_to_caret(int32_t mode) {
    const float caret_width = prefix_width(edit_.caret);
    const float text_width = prefix_width(static_cast<int32_t>(edit_.text.size()));
    layout_rect_ = scroll_layout(mode, caret_width, text_width, text_area_, layout_rect_);
    place_ime_window();
}

int32_t EditBox::char_index_at(int32_t x) {
    const float offset = static_cast<float>(x) - layout_rect_.x;
    return caret_index_at(offset, static_cast<int32_t>(edit_.text.size()), [this](int32_t i) { return prefix_width(i); });
}

// Ranges reaching past the text are cut to it.
RectF EditBox::range_bounds(int32_t start, int32_t length) const {
    const auto size = static_cast<int32_t>(edit_.text.size());
    const int32_t first = std::clamp(start, 0, size);
    const int32_t last = std::clamp(start + length, first, size);
    if (last == first || !text_style_.font || !text_style_.format) return {};
    const auto boxes = platform::measure_character_ranges(edit_.text, *text_style_.font, *text_style_.format,
                                                          to_platform(layout_rect_), {{first, last - first}});
    return from_platform(boxes.front());
}

void EditBox::update_selection_rect() {
    if (edit_.selection_length == 0) {
        selection_rect_.w = 0;
    } else {
        const int32_t start = std::min(edit_.anchor, edit_.anchor + edit_.selection_length);
        selection_rect_ = range_bounds(start, std::abs(edit_.selection_length));
        if (selection_rect_.x == 0) selection_rect_.x = layout_rect_.x;
    }
    scroll_to_caret(4);
}

RectF EditBox::measure_caret_box() const {
    if (!text_style_.font || !text_style_.format) return {};
    // At 0 the box of one character with no width stands at the text's left edge.
    const std::u16string prefix = edit_.caret > 0 ? edit_.text.substr(0, static_cast<size_t>(edit_.caret)) : u"1";
    RectF box = from_platform(
        platform::measure_string(prefix, *text_style_.font, *text_style_.format, to_platform(layout_rect_)).box);
    if (edit_.caret <= 0) box.w = 0;
    return box;
}

void EditBox::place_ime_window(Point offset) {
    if (!has_focus()) return;
    caret_box_ = measure_caret_box();
    const Rect origin = abs_rect();
    const float height = text_style_.font ? text_style_.font->height() : caret_box_.h;
    const int32_t x = origin.x + offset.x + trunc_int(caret_box_.w + layout_rect_.x);
    const int32_t y = origin.y + offset.y + trunc_int(caret_box_.y + layout_rect_.y);
    platform::set_text_input_rect(host(), {x, y, 1, std::max(1, trunc_int(height))});
}

void EditBox::notify(NotifyCode code, int32_t a1) { fire_event(code, a1); }

RectF EditBox::icon_rect() const {
    return {static_cast<float>(width() - (icon_width_ + 2)), static_cast<float>(height() - icon_height_) / 2 + 1,
            static_cast<float>(icon_width_), static_cast<float>(icon_height_)};
}

void EditBox::apply(const EditOutcome& outcome) {
    if (outcome.copied) WideText::from_utf16(*outcome.copied).copy_to_clipboard();
    if (outcome.selection_rect == SelectionRectChange::Clear) selection_rect_.w = 0;
    if (outcome.selection_rect == SelectionRectChange::Recompute) update_selection_rect();
    if (outcome.notice == EditNotice::TextEdited) notify(NotifyCode::TextEdited, 0);
    if (outcome.notice == EditNotice::Submit) notify(NotifyCode::Submit, 0);
    for (int32_t mode : outcome.scroll_modes) scroll_to_caret(mode);
    if (outcome.redraw) invalidate();
}

void EditBox::on_key_down(const KeyEvent& event) {
    apply(edit_key(edit_, event.key, event_modifiers(), read_clipboard_text));
}

void EditBox::on_char(const CharEvent& event) {
    apply(edit_char(edit_, static_cast<char16_t>(event.code)));
}

void EditBox::on_left_down(const MouseEvent& event) {
    if (point_in_rect_f(icon_rect(), event.position)) {
        if (icon_shown_) notify(NotifyCode::Submit, 0);
        return;
    }
    capture_mouse();
    selection_rect_.w = 0;
    edit_press_at(edit_, char_index_at(event.position.x));
    place_ime_window();
}

void EditBox::on_mouse_move(const MouseEvent& event) {
    if (point_in_rect_f(icon_rect(), event.position)) {
        if (icon_shown_) {
            on_mouse_leave();
            set_cursor_kind(host(), CursorKind::Hand);
        }
        return;
    }
    set_cursor_kind(host(), CursorKind::IBeam);
    if (!left_pressed()) return;
    edit_drag_to(edit_, event.position.x < 0 ? 0 : char_index_at(event.position.x));
    update_selection_rect();
    invalidate();
}

void EditBox::on_left_up(const MouseEvent&) { release_mouse(); }

void EditBox::on_mouse_enter() { notify(NotifyCode::MouseEnter, 0); }

void EditBox::on_mouse_leave() { notify(NotifyCode::MouseLeave, 0); }

void EditBox::on_focus_gained(const FocusEvent&) {
    start_timer(blink_timer, 500);
    platform::start_text_input(host());
    place_ime_window();
}

void EditBox::on_focus_lost(const FocusEvent&) {
    stop_timer(blink_timer);
    platform::stop_text_input();
    caret_on_ = false;
    selection_rect_.w = 0;
    invalidate();
}

void EditBox::on_timer(const TimerEvent& event) {
    if (event.key != blink_timer) return;
    caret_on_ = !caret_on_;
    invalidate();
}

void EditBox::on_raw_message(const RawMessageEvent& event) {
    if (event.message == platform::WM_IME_COMPOSITION) place_ime_window();
}

void EditBox::on_moved() {
    text_area_ = RectF{3, 3, static_cast<float>(width() - 6), static_cast<float>(height() - 6)};
    layout_rect_ = RectF{};
    scroll_to_caret(0);
    scroll_to_caret(4);
    invalidate();
}

void EditBox::paint(platform::Graphics& g) {
    draw_background(g);
    draw_selection(g);
    draw_text(g);
    draw_selected_text(g);
    draw_caret(g);
}

void EditBox::draw_background(platform::Graphics& g) {
    if (background_shown_) {
        g.set_smoothing_mode(platform::SmoothingMode::HighQuality);
        if (background_image_) {
            g.draw_image(*background_image_, 0, 0);
        } else {
            draw_border(g);
            fill_round_rect(&g, fill_colour_, 0, 0, width() - 1, height() - 1, corner_radius_);
        }
    }
    if (has_icon()) {
        draw_image_alpha(icon_.get(), &g,
                         {.dst_x = static_cast<float>(width() - icon_width_ - 2),
                          .dst_y = static_cast<float>(height() - icon_height_) / 2,
                          .dst_w = static_cast<float>(icon_width_),
                          .dst_h = static_cast<float>(icon_height_)});
    }
}

void EditBox::draw_border(platform::Graphics& g) {
    if (!border_shown_) return;
    draw_round_rect_outline(&g, is_hovered() ? hover_border_colour_ : border_colour_, 0, 0, width() - 1,
                            height() - 1, corner_radius_, 1);
}

void EditBox::draw_selection(platform::Graphics& g) {
    if (has_icon()) g.set_clip(to_platform(text_area_));
    if (selection_rect_.w > 11) {
        fill_rect(&g, selection_colour_, trunc_int(selection_rect_.x), trunc_int(selection_rect_.y),
                  trunc_int(selection_rect_.w), trunc_int(selection_rect_.h));
    }
}

void EditBox::draw_text(platform::Graphics& g) {
    const WideText text = this->text();
    std::vector<RectF> taken;
    // The clip: the text area less the selection and the ranges drawn so far.
    auto clip_to_rest = [&] {
        g.set_clip(to_platform(text_area_));
        if (selection_rect_.w > 0) g.set_clip(to_platform(selection_rect_), platform::CombineMode::Exclude);
        for (const RectF& r : taken) g.set_clip(to_platform(r), platform::CombineMode::Exclude);
    };
    for (const ColourRange& range : colour_ranges_) {
        const RectF bounds = range_bounds(range.start, range.length);
        if (bounds.w <= 0) continue;
        clip_to_rest();
        g.set_clip(to_platform(bounds), platform::CombineMode::Intersect);
        draw_text_coloured(&g, text_style_, text, layout_rect_, range.colour);
        taken.push_back(bounds);
    }
    clip_to_rest();
    ::draw_text(&g, text_style_, text, layout_rect_, true);
    g.reset_clip();
}

void EditBox::draw_selected_text(platform::Graphics& g) {
    // Also a highlight too narrow to fill colours its characters.
    if (selection_rect_.w <= 0) return;
    g.set_clip(to_platform(RectF{selection_rect_.x, selection_rect_.y - 2, selection_rect_.w, selection_rect_.h}));
    g.set_clip(to_platform(text_area_), platform::CombineMode::Intersect);
    draw_text_coloured(&g, text_style_, text(), layout_rect_, selected_text_colour_);
    g.reset_clip();
}

void EditBox::draw_caret(platform::Graphics& g) {
    if (!caret_on_) return;
    caret_box_ = measure_caret_box();
    if (!is_hovered() || !text_style_.font) return;
    const float x = caret_box_.w + layout_rect_.x;
    draw_line(&g, caret_colour_, x, caret_box_.y, x, caret_box_.y + text_style_.font->height() - 1, 1);
}

void EditBox::on_destroy() {
    stop_timer(blink_timer);
    edit_ = EditText{};
    caret_on_ = false;
    selection_rect_ = layout_rect_ = text_area_ = caret_box_ = RectF{};
    selection_colour_ = selected_text_colour_ = border_colour_ = fill_colour_ = 0;
    caret_colour_ = hover_border_colour_ = 0;
    border_shown_ = background_shown_ = false;
    free_text_style(text_style_);
    icon_.reset();
    background_image_.reset();
    colour_ranges_.clear();
}
