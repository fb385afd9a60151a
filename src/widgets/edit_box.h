// EditBox: the toolkit's single-line text input. It keeps its own edited
// text (apart from the widget text, which holds the text given to create), a
// caret, a selection made with the mouse or Ctrl+A, an input filter, an
// optional maximum length and an optional icon at its right end. The line
// scrolls sideways to keep the caret in view; the selection is highlighted,
// colour ranges tint characters, and the caret blinks while the box has the
// focus and the pointer is over it. The input method's candidate window is
// placed at the caret through the window system's text-input rectangle.
// Reports TextEdited (a1 0) after edits and typed characters, Submit on
// Enter and on a press of the icon, and MouseEnter/MouseLeave of its own.
// The text model's rules are in edit_text.h.
// UI thread only.
#pragma once

#include "framework/image.h"
#include "framework/text_style.h"
#include "widgets/edit_text.h"
#include "widgets/widget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ColourRange {
    int32_t start = 0;  // characters before the range
    int32_t length = 0;
    ARGB colour = 0;
};

struct EditBoxOptions {
    std::string text = {};  // ANSI; ordinary content, not a placeholder
    FontSpec font = {};  // a size of 0 takes the toolkit's default font
    int32_t input_mode = 0;
    std::optional<ARGB> selection_colour = std::nullopt;
    std::optional<ARGB> selected_text_colour = std::nullopt;
    std::optional<ARGB> fill_colour = std::nullopt;
    std::optional<ARGB> border_colour = std::nullopt;
    std::optional<ARGB> hover_border_colour = std::nullopt;
    std::optional<ARGB> caret_colour = std::nullopt;
    bool icon = false;
    std::string icon_bytes = {};  // a picture file
    int32_t corner_radius = 0;
    bool visible = true;
    bool disabled = false;
};

class EditBox : public Widget {
public:
    ~EditBox() override;

    // The edited text (these hide the widget's own text accessors).
    WideText text() const;
    std::string text_ansi() const;
    // Replaces the edited text ("\r\n" removed); no notification.
    void set_text(std::string_view ansi);
    int32_t set_caret(std::optional<int32_t> position = std::nullopt);
    bool create(Handle parent, const Rect& rect, const EditBoxOptions& options = {});
    void set_max_length(std::optional<int32_t> n = std::nullopt);  // none: unlimited
    void set_padding(const RectF& text_area);
    void set_icon(std::string_view picture_bytes);
    void set_background_image(std::string_view picture_bytes);
    void add_colour_range(int32_t start, int32_t length, ARGB colour);
    bool remove_colour_range(int32_t start, int32_t length);
    void set_border_shown(bool shown);
    void set_background_shown(bool shown);
    InputMode set_input_mode(std::optional<InputMode> mode = std::nullopt);
    void set_caret_colour(ARGB colour);
    // Setting rebuilds the text style; the style's font_spec.
    FontSpec font(const std::optional<FontSpec>& font_spec = std::nullopt);
    // Moves the text's layout (edit_layout.h) for the caret.
    void scroll_to_caret(int32_t mode);
    // The caret position for a pointer x relative to the box.
    int32_t char_index_at(int32_t x);
    void update_selection_rect();
    // Moves the input method's window to the caret plus the offset.
    void place_ime_window(Point offset = {});
    void notify(NotifyCode code, int32_t a1 = 0);
    // The paint steps, in the order paint runs them.
    void draw_background(platform::Graphics& g);
    void draw_border(platform::Graphics& g);
    void draw_selection(platform::Graphics& g);
    void draw_text(platform::Graphics& g);
    void draw_selected_text(platform::Graphics& g);
    void draw_caret(platform::Graphics& g);

    // Read-back for the owner and tests.
    const EditText& model() const { return edit_; }
    RectF text_area() const { return text_area_; }
    RectF layout_rect() const { return layout_rect_; }
    RectF selection_rect() const { return selection_rect_; }
    RectF icon_rect() const;
    bool caret_on() const { return caret_on_; }

protected:
    void on_moved() override;
    void on_mouse_enter() override;
    void on_mouse_move(const MouseEvent& event) override;
    void on_left_down(const MouseEvent& event) override;
    void on_focus_gained(const FocusEvent& event) override;
    void on_left_up(const MouseEvent& event) override;
    void on_key_down(const KeyEvent& event) override;
    void on_char(const CharEvent& event) override;
    void on_focus_lost(const FocusEvent& event) override;
    void on_mouse_leave() override;
    void on_timer(const TimerEvent& event) override;
    void on_raw_message(const RawMessageEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;

private:
    static constexpr int32_t blink_timer = 1004;

    void apply(const EditOutcome& outcome);
    float prefix_width(int32_t count) const;
    RectF range_bounds(int32_t start, int32_t length) const;
    RectF measure_caret_box() const;
    bool has_icon() const { return icon_shown_ && icon_ != nullptr; }

    EditText edit_;
    TextStyle text_style_;
    ARGB selection_colour_ = 0;
    ARGB selected_text_colour_ = 0;
    ARGB border_colour_ = 0;
    RectF selection_rect_;
    bool caret_on_ = false;
    RectF layout_rect_;
    RectF text_area_;
    ARGB fill_colour_ = 0;
    ImagePtr background_image_;
    std::vector<ColourRange> colour_ranges_;
    bool border_shown_ = false;
    bool background_shown_ = false;
    RectF caret_box_;
    bool icon_shown_ = false;
    ImagePtr icon_;
    ARGB caret_colour_ = 0;
    ARGB hover_border_colour_ = 0;
    int32_t corner_radius_ = 0;
    int32_t icon_width_ = 0;
    int32_t icon_height_ = 0;
};
