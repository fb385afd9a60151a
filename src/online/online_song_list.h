// OnlineSongList: the search panel's result list, one row per song (title,
// artist, source label, underlined album, a check box), with a play and an
// add button on the row under the pointer. It reports row actions as
// ItemAction (OnlineListAction, row, kind, group, id) and scrolls through a
// child scroll bar. Rows outside 1..count are refused by every operation;
// only the rows inside the widget are painted, and answer texts are drawn as
// plain text. The one instance is the global `search_results`.
// UI thread only: search workers hand their rows over to the UI thread.
#pragma once

#include "framework/image.h"
#include "framework/text_style.h"
#include "online/row_span.h"
#include "widgets/scroll_bar.h"
#include "widgets/scroll_offset.h"
#include "widgets/widget.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class OnlineListAction : int32_t { Play = 1, Add = 2, PlayLocal = 3 };

// One search result. Texts are GB18030.
struct OnlineSongItem {
    std::string title{};   // "title"
    std::string artist{};  // "gs"
    std::string path{};    // "path": file path (local results) or the source's song key
    std::string status{};  // "等待下载" when added; not drawn
    std::string album{};   // "zj"
    std::string note{};    // "bz"
    int32_t group = 0;     // "fzid": 1-based group in song_list (local results)
    int32_t id = 0;        // "id": 1-based song in that group (local results)
    RectF row_rect{};      // set by layout
    int32_t checked = 0;
    int32_t progress = 0;  // 0-100; 100 clears and locks the check box
    int32_t kind = 0;      // "lx": SongSource
    int32_t local = 0;     // 1 for results of the local search
    int32_t colour = 0;    // "ys"
};

enum class DuplicatePath { Add, Skip };

class OnlineSongList : public Widget {
public:
    ~OnlineSongList() override;

    bool create(Handle parent, const Rect& rect, bool visible, bool disabled, int32_t row_height,
                std::string_view empty_text);
    // Appends the item with status "等待下载", unchecked, progress 0; neither
    // lays out nor redraws. False when skipped as a duplicate path.
    bool add_item(OnlineSongItem item, DuplicatePath duplicates = DuplicatePath::Add);
    // add_item for each, without the duplicate test: a whole search answer.
    void add_items(std::vector<OnlineSongItem> items);
    bool contains_path(std::string_view path) const;
    int32_t selected_index() const { return selected_row_; }
    void check_item(int32_t row, int32_t value = 1);
    void check_all(int32_t value);
    // Hands copies of the checked items, in list order, to on_add_checked.
    void add_checked_to_default_list();
    void set_progress(int32_t row, int32_t percent);
    int32_t checked_index() const { return checked_row_; }
    bool is_valid_index(int32_t row) const { return row >= 1 && row <= count(); }
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    // The selected and checked rows stay on their items.
    void remove_item(int32_t row);
    void clear();
    void draw_items(platform::Graphics& graphics);
    void set_empty_text(std::string_view text);
    void set_status_text(int32_t row, std::string_view text);
    void layout();
    void refresh();
    // Keys in any case: "id", "fzid", "lx", "ys"; 0 otherwise.
    int32_t item_int(std::string_view key, int32_t row) const;
    // Keys in any case: "title", "path", "zj", "gs", "bz"; empty otherwise.
    std::string item_text(std::string_view key, int32_t row) const;
    // Brings the offset into -maximum..0; Move also moves the bar.
    int32_t scroll_to(int32_t offset, BarMove move = BarMove::Move);

    const OnlineSongItem* item(int32_t row) const { return is_valid_index(row) ? &items_[row - 1] : nullptr; }
    const std::string& empty_text() const { return empty_text_; }
    int32_t scroll_offset() const { return scroll_offset_.value(); }
    ScrollBar& scroll_bar() { return scroll_bar_; }

    // Stores the checked songs ("添加到列表"); installed by whoever owns storing.
    std::function<void(std::vector<OnlineSongItem> checked)> on_add_checked;

protected:
    void on_left_down(const MouseEvent& event) override;
    void on_left_double_click(const MouseEvent& event) override;
    void on_mouse_move(const MouseEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_resized() override;
    void on_destroy() override;
    void on_wheel(const WheelEvent& event) override;
    void on_mouse_leave() override;
    void on_child_event(const ChildEventArgs& args) override;

private:
    // The rows that, with their boxes, reach the band of heights [from, to).
    RowSpan rows_near(int32_t from, int32_t to) const;
    void fire(OnlineListAction action, int32_t row);

    std::vector<OnlineSongItem> items_;
    ScrollBar scroll_bar_;
    int32_t row_height_ = 40;
    int32_t selected_row_ = 0;
    int32_t checked_row_ = 0;
    TextStyle row_style_;
    TextStyle empty_style_;
    TextStyle album_style_;
    ScrollOffset scroll_offset_;
    Rect creation_rect_{};
    ImagePtr play_image_;
    ImagePtr add_image_;
    std::string empty_text_{};
};

extern OnlineSongList search_results;
