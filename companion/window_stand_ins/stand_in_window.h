// The one window shape of the window stand-ins (Audio.so, Player.so): a
// small window built on the program's own toolkit in the message box's look
// (the skin's light back picture, a dark title band with the close picture,
// boxed buttons), filled either with text lines or with labelled controls. With an answer it has 确定, which Enter presses too,
// and 取消. One window per routine: a new call closes the routine's old
// window. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/skin_window.h"
#include "widgets/marquee_label.h"
#include "widgets/picture_button.h"
#include "widgets/shape_widget.h"
#include "widgets/skin_button.h"
#include "widgets/toggle_button.h"
#include "widgets/value_slider.h"

inline constexpr uint32_t settings_change_message = 525;

// Where line `index` (0-based) lies, in window coordinates.
Rect stand_in_line_rect(int index);

class StandInWindow {
public:
    // Fills the body of a window with controls (the add_ calls).
    using Fill = std::function<void(StandInWindow&)>;

    // Closes the old window of `routine` and opens this one, of text lines (GB18030).
    static StandInWindow& open(const std::string& routine, const std::string& title, std::vector<std::string> lines);
    // A window `width` x `height` whose body `fill` makes.
    static StandInWindow& open_form(const std::string& routine, const std::string& title, int32_t width,
                                    int32_t height, const Fill& fill, std::function<void()> on_ok = {});
    // The open window of the routine, or null.
    static StandInWindow* find(const std::string& routine);

    ~StandInWindow();
    void set_line_text(int index, const std::string& text);
    void close();
    int32_t hwnd() const { return window_.hwnd(); }

    // ---- controls (texts GB18030, rects in window coordinates) ----
    MarqueeLabel& add_label(const Rect& rect, const std::string& text, int32_t size = 13, bool bold = false);
    // Option boxes in a row, one per caption, `chosen` on; a click turns its
    // box on and the others off, then tells `pick` its index.
    void add_options(const Rect& first, int32_t step_x, const std::vector<std::string>& captions, int chosen,
                     std::function<void(int)> pick);
    // A vertical slider with the caption above and the value below; the
    // largest value lies at the top. `change` hears every new value. The
    // slider carries the caption as its tag text.
    void add_slider(const Rect& rect, const std::string& caption, int32_t lowest, int32_t highest, int32_t value,
                    std::function<void(int32_t)> change);
    // Underlined text that runs `follow` when clicked.
    void add_link(const Rect& rect, const std::string& text, std::function<void()> follow);
    // A picture (file bytes) at its rect.
    void add_picture(const Rect& rect, std::string bytes);
    // A box filled with `colour`; `tag` names it for whoever looks it up.
    ShapeWidget& add_swatch(const Rect& rect, ARGB colour, const std::string& tag);
    // A boxed button in `colour` that runs `press` when clicked.
    SkinButton& add_button(const Rect& rect, const std::string& caption, ARGB colour, std::function<void()> press);

private:
    StandInWindow() = default;
    void build_frame(const std::string& title, int32_t width, int32_t height, const Rect& ok_rect,
                     std::function<void()> on_ok);
    void fill_lines(const std::vector<std::string>& lines);
    void show();
    void react(Widget& widget, std::function<void(NotifyCode, int32_t)> reaction);
    // A click closes the window as its close picture does.
    void close_on_click(Widget& widget);
    int32_t on_event(Handle widget, NotifyCode code, int32_t value);
    void press_ok();

    SkinWindow window_;
    std::vector<MarqueeLabel*> line_labels_;
    std::vector<std::unique_ptr<Widget>> widgets_;
    std::vector<std::pair<Handle, std::function<void(NotifyCode, int32_t)>>> reactions_;
    std::function<void()> on_ok_;
};

// Sends the settings-change message with `code` to the main window.
void send_settings_change(int32_t main_window, int32_t code);
