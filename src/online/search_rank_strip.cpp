#include "online/search_rank_strip.h"

#include "framework/skin_window.h"
#include "online/answer_text.h"
#include "online/list_wheel_step.h"
#include "online/row_span.h"
#include "platform/random.h"
#include "widgets/widget_drawing.h"

#include <algorithm>

namespace {

constexpr int32_t timer_step = 10;
constexpr int32_t timer_interval_ms = 50;

ARGB new_pill_colour() {
    const int32_t red = platform::random_int(10, 200);
    const int32_t green = platform::random_int(10, 200);
    const int32_t blue = platform::random_int(10, 200);
    return pack_argb(255, red, green, blue);
}

}  // namespace

SearchRankStrip::~SearchRankStrip() { release(); }

bool SearchRankStrip::create(Handle parent, const Rect& rect, bool visible, bool disabled) {
    if (!attach(parent, rect, {}, true, visible, disabled)) return false;
    FontSpec font = make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignCenter | FontStyleBit::LineCenter,
                                   std::nullopt, std::nullopt, 0xB4FFFFFF);
    text_style_ = make_text_style(font, true);
    scroll_bar_.create(
        handle(), Rect{5, rect.h - 11, rect.w - 10, 4},
        {.minimum = 0, .maximum = 0, .position = 0, .orientation = 2, .thumb_colour = 128, .hover_thumb_colour = 0});
    scroll_bar_.set_listener(handle());
    pill_width_ = 80;
    repaint();
    return true;
}

void SearchRankStrip::layout_pills() {
    const int32_t position = scroll_bar_.position();
    for (size_t i = 0; i < pills_.size(); ++i)
        pills_[i].rect = {static_cast<float>(static_cast<int64_t>(i) * pill_pitch() + 5 - position), 8,
                          static_cast<float>(pill_width_), 20};
    const int64_t content = static_cast<int64_t>(pills_.size()) * pill_pitch();
    if (width() < content) {
        scroll_bar_.maximum(static_cast<int32_t>(std::min<int64_t>(content - width(), INT32_MAX)));
    } else {
        scroll_bar_.position(0);
        scroll_bar_.maximum(0);
    }
}

int32_t SearchRankStrip::set_scroll_offset(int32_t offset, BarMove move) {
    return ScrollOffset::clamp(scroll_bar_, offset, move);
}

void SearchRankStrip::add_keyword(std::string_view text) {
    if (pills_.size() < max_pills) pills_.push_back({std::string(text), {}, new_pill_colour()});
}

void SearchRankStrip::add_keywords(std::vector<std::string> words) {
    const size_t taken = std::min(words.size(), max_pills - std::min(pills_.size(), max_pills));
    pills_.reserve(pills_.size() + taken);
    for (size_t i = 0; i < taken; ++i) pills_.push_back({std::move(words[i]), {}, new_pill_colour()});
}

void SearchRankStrip::refresh() {
    layout_pills();
    invalidate();
}

std::string SearchRankStrip::keyword(int32_t index) const {
    const RankPill* p = pill(index);
    return p ? p->text : std::string();
}

RowSpan SearchRankStrip::pills_near(int32_t from, int32_t to) const {
    const int32_t first_start = pills_.empty() ? 0 : trunc_int(pills_.front().rect.x);  // as laid out
    return rows_overlapping({first_start, pill_pitch(), pill_width_, count()}, from, to);
}

int32_t SearchRankStrip::pill_at(Point point) const {
    const auto [first, last] = pills_near(point.x, point.x + 1);
    for (int32_t index = first; index <= last; ++index)
        if (point_in_rect_f(pills_[index - 1].rect, point)) return index;
    return 0;
}

void SearchRankStrip::on_mouse_move(const MouseEvent& event) {
    if (pills_.empty()) return;
    const Point p = event.position;
    const bool back = point_in_rect_f(back_box(), p);
    if (back || point_in_rect_f(forward_box(), p)) {
        scroll_direction_ = back ? 1 : 2;
        set_cursor_kind(host(), CursorKind::Hand);
        start_timer(scroll_timer, timer_interval_ms);
    } else {
        if (const int32_t index = pill_at(p)) hover_pill_ = index;
        stop_timer(scroll_timer);
    }
    invalidate();
}

void SearchRankStrip::on_timer(const TimerEvent& event) {
    if (event.key != scroll_timer) return;
    const int32_t before = scroll_bar_.position();
    // The bar clamps; its change reaches on_child_event.
    const int32_t after = scroll_bar_.position(before + (scroll_direction_ == 1 ? -timer_step : timer_step));
    if (after == before) stop_timer(scroll_timer);  // the row has reached its end
}

void SearchRankStrip::on_left_down(const MouseEvent& event) {
    if (pills_.empty()) return;
    const Point p = event.position;
    if (point_in_rect_f(back_box(), p)) {
        set_scroll_offset(0);
    } else if (point_in_rect_f(forward_box(), p)) {
        scroll_bar_.position(scroll_bar_.maximum());
    } else if (const int32_t index = pill_at(p)) {
        fire_event(NotifyCode::KeywordClicked, index);
    }
}

void SearchRankStrip::on_wheel(const WheelEvent& event) {
    if (scroll_offset_.wheel(scroll_bar_, event.notches, list_wheel_step)) invalidate();
}

void SearchRankStrip::on_child_event(const ChildEventArgs& args) {
    if (scroll_offset_.follow(scroll_bar_, args)) refresh();
}

void SearchRankStrip::on_mouse_enter() {
    mouse_inside_ = true;
    refresh();
}

void SearchRankStrip::on_mouse_leave() {
    hover_pill_ = 0;
    mouse_inside_ = false;
    stop_timer(scroll_timer);
    invalidate();
}

void SearchRankStrip::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const auto w = static_cast<float>(width());
    if (pills_.empty()) {
        draw_text(&g, text_style_, WideText::from_utf16(u"暂时没有搜索排行"), {0, 5, w, 20}, true);
        return;
    }
    const auto [first, last] = pills_near(0, width());
    for (int32_t index = first; index <= last; ++index) {
        const RankPill& p = pills_[index - 1];
        const int32_t x = trunc_int(p.rect.x), y = trunc_int(p.rect.y);
        const int32_t pw = trunc_int(p.rect.w), ph = trunc_int(p.rect.h);
        fill_round_rect(&g, (p.colour & 0x00FFFFFF) | 0x32000000, x, y, pw, ph, 10);
        draw_round_rect_outline(&g, 0xFFC0C0C0, x, y, pw, ph, 10, 1);
        draw_answer_text(g, text_style_, p.text, {p.rect.x + 3, p.rect.y + 2, p.rect.w - 6, 18});
        if (index == hover_pill_) fill_round_rect(&g, 0x64000000, x, y, pw, ph, 10);
    }
    if (mouse_inside_) {
        const int32_t right = width() - 31;
        for (const int32_t x : {0, right}) {
            fill_round_rect(&g, 0xFF606060, x, 5, 30, 25, 10);
            draw_round_rect_outline(&g, 0xFFFFFFFF, x, 5, 30, 25, 10);
        }
        draw_text(&g, text_style_, WideText::from_utf16(u"<<"), {0, 5, 30, 25}, true);
        draw_text(&g, text_style_, WideText::from_utf16(u">>"), {w - 30, 5, 30, 25}, true);
    }
}

void SearchRankStrip::on_destroy() {
    stop_timer(scroll_timer);
    pills_.clear();
    hover_pill_ = 0;
    free_text_style(text_style_);
}
