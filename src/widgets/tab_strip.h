// TabStrip: one row of text tabs after the caption "类型:". A press on a tab
// selects it and reports TabClicked with its number (also when it was
// selected already); the selected tab is drawn in red over a baseline that
// opens under it, the hovered one in red. Tabs beyond the width are cut off.
// UI thread only.
#pragma once

#include "framework/text_style.h"
#include "widgets/widget.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TabStrip : public Widget {
public:
    ~TabStrip() override;

    // No tabs, tab 1 selected; false when attaching fails.
    bool create(Handle parent, const Rect& rect);
    // Appends a non-empty ANSI caption that no tab has yet; no redraw.
    void add_tab(std::string_view text);
    // Captions compare byte for byte.
    bool lacks_tab(std::string_view text) const;
    // Removes every tab; the selection number stays. No redraw.
    void clear();
    int32_t selected() const { return selected_; }
    int32_t tab_count() const { return static_cast<int32_t>(tabs_.size()); }
    void notify(NotifyCode code, int32_t a1);

protected:
    void on_mouse_move(const MouseEvent& event) override;
    void on_left_down(const MouseEvent& event) override;
    void on_mouse_leave() override;
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;

private:
    TextStyle label_style_;
    TextStyle tab_style_;
    int32_t hovered_ = 0;
    int32_t selected_ = 1;
    std::vector<std::string> tabs_;
};

// The tab (1-based) whose hit area strictly contains the point, 0 for none
// or outside the strip's active area.
int32_t tab_at(Point point, int32_t tab_count, int32_t strip_width);
