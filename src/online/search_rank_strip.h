// SearchRankStrip: the catalogue's most searched words as a row of coloured
// pills in the main window's top bar. A press on a pill reports
// KeywordClicked (index); "<<" and ">>" boxes (shown while the pointer is
// over the strip), the wheel and a thin scroll bar move the row sideways.
// Resting on a box scrolls 10 pixels every 50 ms (timer 1047) until the row
// reaches its end. Every word takes its colour from the program's random
// engine. Only the pills inside the strip are painted, as plain text.
// UI thread only: the ranking loader hands its words over to the UI thread.
#pragma once

#include "framework/text_style.h"
#include "online/row_span.h"
#include "widgets/scroll_bar.h"
#include "widgets/scroll_offset.h"
#include "widgets/widget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RankPill {
    std::string text;  // GB18030
    RectF rect;        // set by layout_pills
    ARGB colour = 0;   // opaque; drawn at alpha 50
};

class SearchRankStrip : public Widget {
public:
    static constexpr int32_t scroll_timer = 1047;
    // The row scrolls through every pill; 200 pills are 17,000 pixels of
    // words, more than anyone scrolls through. Further words are not kept.
    static constexpr size_t max_pills = 200;

    ~SearchRankStrip() override;

    void layout_pills();
    bool create(Handle parent, const Rect& rect, bool visible = true, bool disabled = false);
    // Brings the offset into -maximum..0; Move also moves the bar.
    int32_t set_scroll_offset(int32_t offset, BarMove move = BarMove::Move);
    // Appends a pill in a new random colour while fewer than max_pills are
    // held; no layout, no redraw.
    void add_keyword(std::string_view text);
    // add_keyword for each, in order: a loader's words change hands without a copy.
    void add_keywords(std::vector<std::string> words);
    void refresh();
    // The text of pill `index` (1-based); empty outside the pills.
    std::string keyword(int32_t index) const;

    int32_t count() const { return static_cast<int32_t>(pills_.size()); }
    const RankPill* pill(int32_t index) const { return index >= 1 && index <= count() ? &pills_[index - 1] : nullptr; }
    int32_t hover_pill() const { return hover_pill_; }
    bool mouse_inside() const { return mouse_inside_; }
    int32_t scroll_offset() const { return scroll_offset_.value(); }
    ScrollBar& scroll_bar() { return scroll_bar_; }

protected:
    void on_left_down(const MouseEvent& event) override;
    void on_mouse_move(const MouseEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_timer(const TimerEvent& event) override;
    void on_destroy() override;
    void on_wheel(const WheelEvent& event) override;
    void on_mouse_enter() override;
    void on_mouse_leave() override;
    void on_child_event(const ChildEventArgs& args) override;

private:
    RectF back_box() const { return {0, 0, 30, 25}; }
    RectF forward_box() const { return {static_cast<float>(width() - 30), 0, 30, 25}; }
    // The pills that reach the band [from, to) of x.
    RowSpan pills_near(int32_t from, int32_t to) const;
    // The pill holding the point; 0 none.
    int32_t pill_at(Point point) const;
    int32_t pill_pitch() const { return pill_width_ + 5; }

    std::vector<RankPill> pills_;
    ScrollBar scroll_bar_;
    TextStyle text_style_;
    int32_t hover_pill_ = 0;
    ScrollOffset scroll_offset_;
    int32_t pill_width_ = 80;
    bool mouse_inside_ = false;
    int32_t scroll_direction_ = 2;  // 1 toward the first pill, 2 toward the last
};
