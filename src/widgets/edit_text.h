// The edit box's text model: the edited text, the caret and the selection,
// with every change the keys, typed characters and the clipboard make. Pure
// functions over a plain record; the edit box measures, draws and notifies
// from the outcome. Positions count the UTF-16 units before them.
// Any thread (the record belongs to its holder).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which typed characters the box takes.
enum class InputMode : int32_t {
    Any = 0,                // every character but 8
    ReadOnly = 1,           // none, and no key changes anything
    Digits = 2,
    UpperCase = 3,
    LowerCase = 4,
    Chinese = 5,            // a two-byte GB character with a pinyin reading
    Punctuation = 6,        // 33-47, 58-64, 91-96, 123-126
    DigitsLowerCase = 7,
    DigitsPunctuation = 8,
};

struct EditText {
    std::u16string text;
    int32_t caret = 0;
    int32_t anchor = 0;            // where the selection started
    int32_t selection_length = 0;  // signed: to the left of anchor when negative
    int32_t max_length = -1;       // -1: unlimited
    InputMode input_mode = InputMode::Any;
};

// The modifier keys as the key event that is being handled saw them.
struct KeyModifiers {
    bool ctrl = false;
};

enum class EditNotice { None, TextEdited, Submit };
enum class SelectionRectChange { Keep, Clear, Recompute };

// What the box does after a change: notify, re-measure the selection,
// scroll the layout by these modes in order, copy text, redraw.
struct EditOutcome {
    EditNotice notice = EditNotice::None;
    SelectionRectChange selection_rect = SelectionRectChange::Keep;
    std::vector<int32_t> scroll_modes;
    std::optional<std::u16string> copied;
    bool redraw = false;
};

bool input_mode_accepts(InputMode mode, char16_t c);
// Caret, anchor and selection limited to the text.
void clamp_edit_positions(EditText& edit);
// The selected units, lowest first; empty without a selection.
std::u16string selected_text(const EditText& edit);

// Replaces the text; every "\r\n" goes. An empty text puts the caret at 0.
void set_edit_text(EditText& edit, std::u16string text);
// A key press (virtual key; only its low byte counts). The clipboard is read
// only for a paste.
EditOutcome edit_key(EditText& edit, uint32_t virtual_key, const KeyModifiers& modifiers,
                     const std::function<std::optional<std::u16string>()>& read_clipboard);
// A typed character (one UTF-16 unit). The control characters that Enter,
// Esc, Backspace and Ctrl+letter make (1-27 but Tab) are the keys' own
// business and never reach the text.
EditOutcome edit_char(EditText& edit, char16_t code);
// Pasting goes through the same filter and limit as typing; line breaks go.
EditOutcome edit_paste(EditText& edit, std::u16string_view clipboard);

// Mouse selection: a press puts caret and anchor at the index, a drag moves the caret.
void edit_press_at(EditText& edit, int32_t index);
void edit_drag_to(EditText& edit, int32_t index);

// The smaller and the larger of two integers (the widgets share them).
int32_t min_int(int32_t a, int32_t b);
int32_t max_int(int32_t a, int32_t b);
