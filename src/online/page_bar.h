// PageBar: the bar under the search results that shows the loaded result
// page and asks for the previous, the next or a numbered page. It only
// reports, as PageCommand (PageBarCommand, page); the search panel turns the
// command into a search, which sets the page shown here. The sixth box shows
// the current page from 6 on and asks for the page it shows.
// The one instance is the global `search_page_bar`. UI thread only.
#pragma once

#include "framework/text_style.h"
#include "widgets/widget.h"

#include <cstdint>
#include <optional>

enum class PageBarCommand : int32_t { Previous = 1, Next = 2, Page = 3 };

class PageBar : public Widget {
public:
    ~PageBar() override;

    bool create(Handle parent, const Rect& rect);
    // Setting redraws. 0 until the first search.
    int32_t current_page(std::optional<int32_t> set = std::nullopt);
    int32_t hover_page() const { return hover_page_; }
    // The number page box 1-6 shows and asks for.
    int32_t box_page(int32_t box) const;

protected:
    void on_left_down(const MouseEvent& event) override;
    void on_mouse_move(const MouseEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_mouse_leave() override;
    void on_destroy() override;

private:
    // The page box 1-6 holding the point inside the bar's band; 0 none.
    int32_t page_box_at(Point point) const;

    TextStyle text_style_;
    int32_t current_page_ = 0;
    int32_t hover_page_ = 0;
};

extern PageBar search_page_bar;
