// PopupMenu: the program's context menu. It lives in a pop-up window of its
// own (class "QK.Menu.Window", 170 pixels wide) holding a column of up to 100
// items — ordinary items, separators and labels — each a SkinButton. It
// opens at the pointer, flipped to stay on the display, and reports nothing
// itself: the item handler hears each item's notifications (a click is
// NotifyCode::Click from the item's button; item_handle tells which). It
// never closes itself: the owner hides it after a command and from its window
// hook, which sees WM_KILLFOCUS when a click lands outside the menu.
// The menu object derives from Widget but is never attached.
// UI thread only.
#pragma once

#include "framework/skin_window.h"
#include "widgets/popup_menu_layout.h"
#include "widgets/skin_button.h"
#include "widgets/widget.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MenuItem {
    int32_t style = MenuItemStyle::Normal;
    RectF rect;  // x 0, width 170; height 30, or 3 for a separator
};

struct MenuWindowRecord {
    int32_t index = 0;  // 1-based place in the records
    int32_t hwnd = 0;
};

class PopupMenu : public Widget {
public:
    PopupMenu();
    ~PopupMenu() override;

    // Hides every window the menu made, then the current one.
    void hide();
    // The menu window's pre-hook; the window's other hooks stay.
    void set_window_hook(MessageHook hook);
    // Makes the (hidden) menu window; false when made already.
    bool create();
    // Appends an item and its button; false when the menu is full (100) or
    // has no window. An omitted style is a Normal item.
    bool add_item(std::string_view text, std::optional<ARGB> text_colour = std::nullopt,
                  std::string_view icon = {}, std::optional<int32_t> style = std::nullopt);
    // Width and height from the items; the item count.
    int32_t layout();
    // Given colours only: the window's background, and colour 1 (rest) and
    // colour 2 (hover) of every item button.
    void set_colours(std::optional<ARGB> background, std::optional<ARGB> colour1 = std::nullopt,
                     std::optional<ARGB> colour2 = std::nullopt);
    int32_t window_hwnd() const { return window_.hwnd(); }
    int32_t item_count() const { return static_cast<int32_t>(items_.size()); }
    int32_t menu_width() const { return width_; }
    int32_t menu_height() const { return height_; }
    // Opens at the pointer: topmost, shown and focused.
    void popup();
    // The handler of every item button that is not a Label now.
    void set_item_handler(EventCallback handler);
    // Item operations take 1-based numbers; others are ignored (0, empty).
    Handle item_handle(int32_t n) const;
    int32_t item_style(int32_t n);
    // Flag 1 makes the item a Label, anything else a Normal item.
    void set_item_label(int32_t n, int32_t flag);
    std::string item_text(int32_t n) const;
    void set_item_text(int32_t n, const WideText& text);
    // The icon becomes the item's first picture; empty bytes remove it.
    void set_item_icon(int32_t n, std::string_view icon);
    // Hides every window the menu made.
    void hide_all();

    SkinWindow& window() { return window_; }
    const std::vector<MenuItem>& items() const { return items_; }

protected:
    void on_destroy() override;

private:
    // Null for a number no item was made for.
    SkinButton* button(int32_t n);
    const SkinButton* button(int32_t n) const;
    std::vector<RectF> item_rects() const;

    SkinWindow window_;
    // One for each item made, as it is made, and kept for the next window
    // (a deque never moves them): the program's menus live for the whole run
    // and hold a few items each, not the hundred they may hold.
    std::deque<SkinButton> item_buttons_;
    std::vector<MenuItem> items_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t window_index_ = 0;
    std::vector<MenuWindowRecord> windows_;
};
