#include "widgets/edit_text.h"

#include "platform/code_page.h"

#include <algorithm>

namespace {

constexpr uint32_t key_enter = 13, key_escape = 27, key_left = 37, key_right = 39, key_backspace = 8,
                   key_delete = 46, key_a = 65, key_c = 67, key_v = 86, key_x = 88;

bool in(char16_t c, char16_t low, char16_t high) { return c >= low && c <= high; }

bool is_punctuation(char16_t c) {
    return in(c, 33, 47) || in(c, 58, 64) || in(c, 91, 96) || in(c, 123, 126);
}

// The GB2312 hanzi rows (0xB0A1-0xF7FE, without the five empty cells at the
// end of row 0xD7) are the two-byte characters that carry a pinyin reading.
bool is_pinyin_hanzi(char16_t c) {
    const std::string gb = platform::utf16_to_gb18030(std::u16string_view(&c, 1));
    if (gb.size() != 2) return false;
    const auto lead = static_cast<uint8_t>(gb[0]), trail = static_cast<uint8_t>(gb[1]);
    if (lead < 0xB0 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return false;
    return !(lead == 0xD7 && trail >= 0xFA);
}

int32_t length_of(const EditText& edit) { return static_cast<int32_t>(edit.text.size()); }

bool has_selection(const EditText& edit) { return edit.selection_length != 0; }

// Deletes the selection and leaves the caret at its start.
void remove_selection(EditText& edit) {
    const int32_t lo = std::min(edit.anchor, edit.anchor + edit.selection_length);
    const int32_t hi = std::max(edit.anchor, edit.anchor + edit.selection_length);
    edit.text.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    edit.caret = lo;
    edit.anchor = lo;
    edit.selection_length = 0;
}

bool room_for_one_more(const EditText& edit) { return edit.max_length < 0 || length_of(edit) < edit.max_length; }

// Inserts what the filter and the limit let through; line breaks never enter.
void insert_filtered(EditText& edit, std::u16string_view units) {
    for (char16_t c : units) {
        if (c == u'\r' || c == u'\n' || !input_mode_accepts(edit.input_mode, c) || !room_for_one_more(edit)) continue;
        edit.text.insert(edit.text.begin() + edit.caret, c);
        ++edit.caret;
    }
}

EditOutcome edited(std::vector<int32_t> scroll_modes) {
    return {EditNotice::TextEdited, SelectionRectChange::Clear, std::move(scroll_modes), std::nullopt, true};
}

EditOutcome move_caret(EditText& edit, int32_t step) {
    edit.caret = std::clamp(edit.caret + step, 0, length_of(edit));
    edit.selection_length = 0;
    return {EditNotice::None, SelectionRectChange::Clear, {3}, std::nullopt, true};
}

EditOutcome erase(EditText& edit, bool before_caret) {
    if (has_selection(edit)) {
        remove_selection(edit);
    } else if (before_caret && edit.caret > 0) {
        edit.text.erase(static_cast<size_t>(edit.caret - 1), 1);
        --edit.caret;
    } else if (!before_caret && edit.caret < length_of(edit)) {
        edit.text.erase(static_cast<size_t>(edit.caret), 1);
    }
    return edited({2, 4});
}

EditOutcome copy(const EditText& edit) {
    EditOutcome outcome;
    if (has_selection(edit)) outcome.copied = selected_text(edit);
    return outcome;
}

EditOutcome cut(EditText& edit) {
    if (!has_selection(edit)) return {};
    std::u16string taken = selected_text(edit);
    remove_selection(edit);
    EditOutcome outcome = edited({2, 4});
    outcome.copied = std::move(taken);
    return outcome;
}

EditOutcome select_all(EditText& edit) {
    edit.anchor = 0;
    edit.caret = length_of(edit);
    edit.selection_length = length_of(edit);
    return {EditNotice::None, SelectionRectChange::Recompute, {0, 4}, std::nullopt, true};
}

}  // namespace

int32_t min_int(int32_t a, int32_t b) { return std::min(a, b); }
int32_t max_int(int32_t a, int32_t b) { return std::max(a, b); }

bool input_mode_accepts(InputMode mode, char16_t c) {
    switch (mode) {
        case InputMode::Any: return c != 8;
        case InputMode::ReadOnly: return false;
        case InputMode::Digits: return in(c, '0', '9');
        case InputMode::UpperCase: return in(c, 'A', 'Z');
        case InputMode::LowerCase: return in(c, 'a', 'z');
        case InputMode::Chinese: return is_pinyin_hanzi(c);
        case InputMode::Punctuation: return is_punctuation(c);
        case InputMode::DigitsLowerCase: return in(c, '0', '9') || in(c, 'a', 'z');
        case InputMode::DigitsPunctuation: return in(c, '0', '9') || is_punctuation(c);
    }
    return false;
}

void clamp_edit_positions(EditText& edit) {
    const int32_t length = length_of(edit);
    edit.caret = std::clamp(edit.caret, 0, length);
    edit.anchor = std::clamp(edit.anchor, 0, length);
    edit.selection_length = std::clamp(edit.anchor + edit.selection_length, 0, length) - edit.anchor;
}

std::u16string selected_text(const EditText& edit) {
    EditText clamped = edit;
    clamp_edit_positions(clamped);
    const int32_t lo = std::min(clamped.anchor, clamped.anchor + clamped.selection_length);
    return clamped.text.substr(static_cast<size_t>(lo), static_cast<size_t>(std::abs(clamped.selection_length)));
}

void set_edit_text(EditText& edit, std::u16string text) {
    for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at)) text.erase(at, 2);
    edit.text = std::move(text);
    if (edit.text.empty()) {
        edit.caret = edit.anchor = edit.selection_length = 0;
    }
    clamp_edit_positions(edit);
}

EditOutcome edit_key(EditText& edit, uint32_t virtual_key, const KeyModifiers& modifiers,
                     const std::function<std::optional<std::u16string>()>& read_clipboard) {
    if (edit.input_mode == InputMode::ReadOnly) return {};
    clamp_edit_positions(edit);
    switch (virtual_key & 0xFF) {
        case key_enter: {
            EditOutcome submit;
            submit.notice = EditNotice::Submit;
            return submit;
        }
        case key_left: return move_caret(edit, -1);
        case key_right: return move_caret(edit, 1);
        case key_backspace: return erase(edit, true);
        case key_delete: return erase(edit, false);
        case key_escape: return {};
        default: break;
    }
    if (!modifiers.ctrl) return {};
    switch (virtual_key & 0xFF) {
        case key_v: {
            std::optional<std::u16string> text = read_clipboard ? read_clipboard() : std::nullopt;
            return text ? edit_paste(edit, *text) : EditOutcome{};
        }
        case key_c: return copy(edit);
        case key_x: return cut(edit);
        case key_a: return select_all(edit);
        default: return {};
    }
}

EditOutcome edit_char(EditText& edit, char16_t code) {
    if (edit.input_mode == InputMode::ReadOnly) return {};
    if (code >= 1 && code <= 27 && code != u'\t') return {};
    clamp_edit_positions(edit);
    if (has_selection(edit)) remove_selection(edit);
    insert_filtered(edit, std::u16string_view(&code, 1));
    return edited({0, 4});
}

EditOutcome edit_paste(EditText& edit, std::u16string_view clipboard) {
    const std::u16string_view text = clipboard.substr(0, clipboard.find(u'\0'));
    if (text.find_first_not_of(u"\r\n") == std::u16string_view::npos) return {};
    clamp_edit_positions(edit);
    if (has_selection(edit)) remove_selection(edit);
    insert_filtered(edit, text);
    return edited({0, 4});
}

void edit_press_at(EditText& edit, int32_t index) {
    edit.caret = edit.anchor = std::clamp(index, 0, length_of(edit));
    edit.selection_length = 0;
}

void edit_drag_to(EditText& edit, int32_t index) {
    edit.caret = std::clamp(index, 0, length_of(edit));
    edit.selection_length = edit.caret - edit.anchor;
}
