// ChartList: the compact song list of the online page. A header line, then
// one 20-pixel row every 27 pixels with a numbered badge, the title and a
// right-hand column (the artist on the rising chart, the side text on the
// new songs), a vertical scroll bar, and a play picture in place of the
// right-hand column of the row under the pointer. A press on that picture is
// the only action it reports: ItemAction (1, row). Only the rows inside the
// widget are painted; answer texts are drawn as plain text, clipped.
// The program keeps its lists in the global `chart_lists`. UI thread only.
#pragma once

#include "framework/image.h"
#include "framework/text_style.h"
#include "online/row_span.h"
#include "widgets/scroll_bar.h"
#include "widgets/scroll_offset.h"
#include "widgets/widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class ChartKind : int32_t { RisingChart = 1, NewSongs = 2 };

// One chart row. Texts are GB18030; the rectangles are in widget
// coordinates, set by layout_rows.
struct ChartItem {
    std::string title{};      // "title"
    std::string path{};       // "path": the catalogue's song hash
    std::string artist{};     // "gs"
    std::string hq{};         // "hq"
    std::string sq{};         // "sq"
    std::string album{};      // "zj"
    std::string side_text{};  // the new songs' right-hand column
    int32_t kind = 0;         // "lx": SongSource
    Rect badge_rect{};
    Rect text_rect{};
    Rect row_rect{};
    std::string note{};  // "bz"
};

class ChartList : public Widget {
public:
    ~ChartList() override;

    bool create(Handle parent, const Rect& rect, ChartKind kind);
    // Frees the rows, the text styles, the picture and the scroll bar, then
    // ends the widget's life. Destroying the widget alone keeps the rows.
    void release();
    // Recomputes every row's rectangles and the scroll bar's range, then invalidates.
    void layout_rows();
    // Appends the row with zeroed rectangles; no layout, no redraw.
    void add_item(ChartItem item);
    // add_item for each: a whole loader result changes hands without a copy.
    void add_items(std::vector<ChartItem> items);
    void clear();
    // Brings the offset into -maximum..0; Move also moves the bar.
    int32_t scroll_to(int32_t offset, BarMove move = BarMove::Move);
    // Keys in any case: "title", "path", "gs", "hq", "sq", "zj", "bz"; empty
    // for any other key or a row outside 1..count.
    std::string item_text(std::string_view key, int32_t row) const;
    // The kind for "lx" (any case); 0 otherwise.
    int32_t item_int(std::string_view key, int32_t row) const;
    // A deep copy, not attached: rows, text styles, picture and scroll bar state.
    std::unique_ptr<ChartList> clone() const;

    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    const ChartItem* item(int32_t row) const { return row >= 1 && row <= count() ? &items_[row - 1] : nullptr; }
    ChartKind kind() const { return kind_; }
    int32_t hovered_row() const { return hovered_row_; }
    int32_t scroll_offset() const { return scroll_offset_.value(); }
    ScrollBar& scroll_bar() { return scroll_bar_; }
    const ScrollBar& scroll_bar() const { return scroll_bar_; }

protected:
    void on_left_down(const MouseEvent& event) override;
    void on_mouse_move(const MouseEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_wheel(const WheelEvent& event) override;
    void on_mouse_leave() override;
    void on_child_event(const ChildEventArgs& args) override;
    void on_destroy() override {}

private:
    RectF play_box(const ChartItem& item) const;
    // The rows that reach the band of heights [from, to).
    RowSpan rows_near(int32_t from, int32_t to) const;
    void make_styles();
    void free_everything();

    std::vector<ChartItem> items_;
    int32_t hovered_row_ = 0;
    std::array<TextStyle, 3> text_styles_;  // header and titles, right-hand column, row numbers
    ScrollBar scroll_bar_;
    ChartKind kind_ = ChartKind::RisingChart;
    ImagePtr play_picture_;
    ScrollOffset scroll_offset_;
};

// Entries 1-5 (index 0 stays unused); the main window creates 1 and 2.
extern std::array<ChartList, 6> chart_lists;
