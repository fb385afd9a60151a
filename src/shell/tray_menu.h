// TrayMenu: the panel the tray icon opens, a frameless pop-up window of its
// own with the transport buttons on top (previous, play or pause, next), a
// caption line (the title, later the playing singer) and a column of fixed
// items: the desktop-lyric switches, options, about and exit. The panel object
// derives from Widget but is never attached; its window's hook sees
// WM_KILLFOCUS when the user clicks elsewhere. It reports nothing itself: the
// item handler hears each item's and button's notifications. It also lists
// itself as the entries of a desktop menu, for hosts that show only those.
// UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/skin_window.h"
#include "framework/value_records.h"
#include "platform/desktop/dbus_menu.h"
#include "widgets/marquee_label.h"
#include "widgets/picture_button.h"
#include "widgets/skin_button.h"
#include "widgets/widget.h"

// The panel's 1-based item numbers; 3 and 5 are separators.
enum class TrayMenuItem : int32_t { LyricsOn = 1, LyricsLock = 2, Options = 4, About = 6, Exit = 7 };
enum class TrayMenuButton : int32_t { Previous = 1, PlayPause = 2, Next = 3 };

// The desktop menu's ids: each item keeps its number; the top row's buttons
// come after a separator of their own.
constexpr int32_t tray_row_separator_id = 100;
constexpr int32_t tray_button_entry_id(TrayMenuButton button) { return 100 + static_cast<int32_t>(button); }

struct TrayItemRecord {
    int32_t style = 0;
    Rect rect;  // 200 wide; 30 high, a separator 3
};

class TrayMenu : public Widget {
public:
    static constexpr int32_t max_items = 50;
    static constexpr int32_t item_width = 200;
    static constexpr int32_t top_height = 100;  // buttons and caption above the items

    TrayMenu();
    ~TrayMenu() override;

    // The hidden window, the seven items and the top row; false when made already.
    bool create();
    void set_window_hook(MessageHook hook);
    // GB18030 text; redrawn.
    void set_caption(std::string_view text);
    // A style of none is an ordinary item; false when full or without a window.
    bool add_item(std::string_view text, std::string_view icon = {}, std::optional<int32_t> style = std::nullopt);
    void build_button_row();
    Handle button_handle(int32_t n) const;
    // 1 shows the pause pictures on the middle button, anything else the play ones.
    void set_play_state(int32_t state);
    void layout_items();
    int32_t window_handle() const { return window_.hwnd(); }
    int32_t item_count() const { return static_cast<int32_t>(records_.size()); }
    // At the pointer, flipped at the display's edges; topmost, shown, focused.
    void popup_at_cursor();
    void hide();
    // The callback of every item and of the top-row buttons.
    void set_item_handler(EventCallback handler);
    Handle item_handle(int32_t n) const;
    void set_item_text(int32_t n, std::string_view text);
    // The buttons as "上一首", "播放" or "暂停" by the play state, "下一首"; a
    // separator; then the items with their texts (UTF-8).
    std::vector<platform::MenuEntry> menu_entries() const;
    // Called after the play state or an item's text was set.
    void set_change_listener(std::function<void()> listener) { change_listener_ = std::move(listener); }

    int32_t menu_width() const { return menu_width_; }
    int32_t items_height() const { return items_height_; }
    // The window's height when open.
    int32_t panel_height() const { return items_height_ + top_height + 14; }
    SkinWindow& window() { return window_; }
    const MarqueeLabel& caption() const { return caption_; }
    const std::vector<TrayItemRecord>& records() const { return records_; }
    const SkinButton* item_button(int32_t n) const;
    int32_t play_state() const { return play_state_; }

protected:
    void on_destroy() override;

private:
    SkinButton* button(int32_t n) const;

    SkinWindow window_;
    std::unique_ptr<std::array<SkinButton, max_items>> items_;
    std::vector<TrayItemRecord> records_;
    MarqueeLabel caption_;
    std::array<PictureButton, 3> buttons_;
    int32_t menu_width_ = 0;
    int32_t items_height_ = 0;
    int32_t play_state_ = 0;
    std::function<void()> change_listener_;
};

// The panel's top-left for a pointer: 6 right of and 6 above it, flipped to
// its left or above it where it would pass the display's right or bottom edge.
Point tray_panel_position(Point pointer, int32_t menu_width, int32_t items_height, const Rect& display);
