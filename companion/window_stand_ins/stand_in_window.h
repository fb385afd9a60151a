// The one window shape of the window stand-ins (Audio.so, Player.so): a
// small skinned window built on the program's own toolkit, with a title,
// read-only text lines, button rows, and an OK button that Enter presses
// too. One window per routine: a new call closes the routine's old window.
// UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/skin_window.h"
#include "widgets/marquee_label.h"
#include "widgets/skin_button.h"

inline constexpr uint32_t settings_change_message = 525;

// Where row `index` (0-based) and the OK button lie, in window coordinates.
Rect stand_in_row_rect(int index);
Rect stand_in_ok_rect(int rows);

class StandInWindow {
public:
    struct Row {
        std::string text;                    // GB18030
        std::function<std::string()> click;  // the row's new text; empty: a read-only line
    };

    // Closes the old window of `routine` and opens this one.
    static StandInWindow& open(const std::string& routine, const std::string& title, std::vector<Row> rows,
                               std::function<void()> on_ok = {});
    // The open window of the routine, or null.
    static StandInWindow* find(const std::string& routine);

    ~StandInWindow();
    void set_row_text(int index, const std::string& text);
    void close();
    int32_t hwnd() const { return window_.hwnd(); }

private:
    StandInWindow() = default;
    void build(const std::string& title, std::vector<Row> rows, std::function<void()> on_ok);
    int32_t on_event(Handle widget, NotifyCode code);
    void press_ok();

    SkinWindow window_;
    std::vector<Row> rows_;
    std::vector<std::unique_ptr<SkinButton>> buttons_;
    std::vector<std::unique_ptr<MarqueeLabel>> labels_;  // one per read-only row, else null
    SkinButton ok_;
    std::function<void()> on_ok_;
};

// Sends the settings-change message with `code` to the main window.
void send_settings_change(int32_t main_window, int32_t code);
