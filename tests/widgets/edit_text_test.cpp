#include "widgets/edit_text.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

// One step of a key sequence: a key press or a typed character.
struct Key {
    uint32_t vk;
    KeyModifiers mods = {};
};
struct Typed {
    char16_t code;
};
using Step = std::variant<Key, Typed>;

constexpr KeyModifiers ctrl{.ctrl = true};

struct Case {
    const char* name;
    EditText start;
    std::vector<Step> steps;
    std::u16string clipboard_in;
    std::u16string text;
    int32_t caret;
    int32_t selection_length;
    std::u16string clipboard_out = u"";
    int edited = -1;  // TextEdited notices, -1: not checked
};

EditText with(std::u16string text, int32_t caret, int32_t anchor = 0, int32_t selection = 0,
              InputMode mode = InputMode::Any, int32_t max_length = -1) {
    return {std::move(text), caret, anchor, selection, max_length, mode};
}

EditText selection_bcd(bool backwards) {
    return backwards ? with(u"abcdef", 1, 4, -3) : with(u"abcdef", 4, 1, 3);
}

TEST(EditText, KeySequences) {
    const Case cases[] = {
        {"typing ascii", with(u"", 0), {Typed{'a'}, Typed{'b'}}, u"", u"ab", 2, 0, u"", 2},
        {"typing chinese through text input", with(u"", 0), {Typed{u'中'}, Typed{u'文'}}, u"", u"中文", 2, 0},
        {"backspace before caret", with(u"abc", 2), {Key{8}}, u"", u"ac", 1, 0, u"", 1},
        {"backspace at start still notifies", with(u"abc", 0), {Key{8}}, u"", u"abc", 0, 0, u"", 1},
        {"delete after caret", with(u"abc", 1), {Key{46}}, u"", u"ac", 1, 0},
        {"delete at end still notifies", with(u"abc", 3), {Key{46}}, u"", u"abc", 3, 0, u"", 1},
        {"left and right stop at the ends", with(u"ab", 1), {Key{37}, Key{37}, Key{39}, Key{39}, Key{39}}, u"", u"ab", 2, 0},
        {"home and end are not edit keys", with(u"abc", 1), {Key{36}, Key{35}}, u"", u"abc", 1, 0, u"", 0},
        {"shift+left moves the caret and drops the selection", selection_bcd(false), {Key{37, {}}}, u"", u"abcdef", 3, 0},
        {"typing over a selection", selection_bcd(false), {Typed{'z'}}, u"", u"azef", 2, 0},
        {"typing over a backward selection", selection_bcd(true), {Typed{'z'}}, u"", u"azef", 2, 0},
        {"paste over a selection", selection_bcd(false), {Key{86, ctrl}}, u"XY", u"aXYef", 3, 0},
        {"paste over a backward selection", selection_bcd(true), {Key{86, ctrl}}, u"XY", u"aXYef", 3, 0},
        {"cut", selection_bcd(false), {Key{88, ctrl}}, u"", u"aef", 1, 0, u"bcd", 1},
        {"cut backwards", selection_bcd(true), {Key{88, ctrl}}, u"", u"aef", 1, 0, u"bcd"},
        {"copy keeps the text", selection_bcd(false), {Key{67, ctrl}}, u"", u"abcdef", 4, 3, u"bcd", 0},
        {"copy and cut without a selection do nothing", with(u"abc", 1), {Key{67, ctrl}, Key{88, ctrl}}, u"", u"abc", 1, 0, u"", 0},
        {"select all then type", with(u"abc", 1), {Key{65, ctrl}, Typed{'z'}}, u"", u"z", 1, 0},
        {"select all on empty", with(u"", 0), {Key{65, ctrl}}, u"", u"", 0, 0},
        {"letters without ctrl are not shortcuts", with(u"ab", 2), {Key{86}}, u"XY", u"ab", 2, 0},
        {"max length means that many", with(u"abc", 3, 0, 0, InputMode::Any, 3), {Typed{'x'}}, u"", u"abc", 3, 0, u"", 1},
        {"max length lets the last one in", with(u"ab", 2, 0, 0, InputMode::Any, 3), {Typed{'x'}, Typed{'y'}}, u"", u"abx", 3, 0, u"", 2},
        {"digits refuse a letter but drop the selection", with(u"12345", 3, 1, 2, InputMode::Digits), {Typed{'a'}}, u"", u"145", 1, 0, u"", 1},
        {"paste filters and strips line breaks", with(u"", 0, 0, 0, InputMode::Digits), {Key{86, ctrl}}, u"1a2\r\n3\n", u"123", 3, 0, u"", 1},
        {"paste respects max length", with(u"a", 1, 0, 0, InputMode::Any, 3), {Key{86, ctrl}}, u"xyz", u"axy", 3, 0},
        {"paste of only line breaks does nothing", with(u"a", 1), {Key{86, ctrl}}, u"\r\n", u"a", 1, 0, u"", 0},
        {"paste of an empty clipboard does nothing", with(u"a", 1), {Key{86, ctrl}}, u"", u"a", 1, 0, u"", 0},
        {"paste stops at a NUL unit", with(u"", 0), {Key{86, ctrl}}, std::u16string(u"ab\0cd", 5), u"ab", 2, 0},
        {"ctrl+letter characters are dropped", with(u"ab", 1, 0, 1), {Typed{22}}, u"", u"ab", 1, 1, u"", 0},
        {"enter's character is dropped", with(u"a", 1), {Typed{13}}, u"", u"a", 1, 0, u"", 0},
        {"esc's character is dropped", with(u"a", 1), {Typed{27}}, u"", u"a", 1, 0, u"", 0},
        {"backspace's character is dropped", with(u"a", 1), {Typed{8}}, u"", u"a", 1, 0, u"", 0},
        {"tab is typed", with(u"a", 1), {Typed{9}}, u"", u"a\t", 2, 0, u"", 1},
        {"read-only ignores keys and typing", with(u"abc", 1, 0, 0, InputMode::ReadOnly), {Typed{'x'}, Key{8}, Key{65, ctrl}}, u"", u"abc", 1, 0, u"", 0},
        {"only the low byte of the key counts", with(u"abc", 1), {Key{0x100 + 8}}, u"", u"bc", 0, 0},
        {"a caret past the end is limited", with(u"abc", 9), {Key{8}}, u"", u"ab", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditText edit = c.start;
        std::u16string copied;
        int edited = 0;
        for (const Step& step : c.steps) {
            EditOutcome outcome;
            if (const Key* key = std::get_if<Key>(&step)) {
                outcome = edit_key(edit, key->vk, key->mods, [&] { return std::optional<std::u16string>(c.clipboard_in); });
            } else {
                const Typed& typed = std::get<Typed>(step);
                outcome = edit_char(edit, typed.code);
            }
            if (outcome.copied) copied = *outcome.copied;
            if (outcome.notice == EditNotice::TextEdited) ++edited;
        }
        EXPECT_EQ(edit.text, c.text);
        EXPECT_EQ(edit.caret, c.caret);
        EXPECT_EQ(edit.selection_length, c.selection_length);
        EXPECT_EQ(copied, c.clipboard_out);
        if (c.edited >= 0) {
            EXPECT_EQ(edited, c.edited);
        }
    }
}

TEST(EditText, EnterSubmitsAndChangesNothing) {
    EditText edit = with(u"abc", 1);
    EditOutcome outcome = edit_key(edit, 13, {}, {});
    EXPECT_EQ(outcome.notice, EditNotice::Submit);
    EXPECT_EQ(edit.text, u"abc");
    edit.input_mode = InputMode::ReadOnly;
    EXPECT_EQ(edit_key(edit, 13, {}, {}).notice, EditNotice::None);
}

TEST(EditText, OutcomesAskForTheScrollModes) {
    EditText edit = with(u"abc", 1);
    EXPECT_EQ(edit_char(edit, 'x').scroll_modes, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(edit_key(edit, 8, {}, {}).scroll_modes, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(edit_key(edit, 37, {}, {}).scroll_modes, (std::vector<int32_t>{3}));
    EditOutcome all = edit_key(edit, 65, ctrl, {});
    EXPECT_EQ(all.selection_rect, SelectionRectChange::Recompute);
    EXPECT_EQ(all.scroll_modes, (std::vector<int32_t>{0, 4}));
}

TEST(EditText, SetTextRemovesLineBreakPairsAndKeepsPositionsInside) {
    EditText edit = with(u"abcdef", 6, 2, 4);
    set_edit_text(edit, u"a\r\nb");
    EXPECT_EQ(edit.text, u"ab");
    EXPECT_EQ(edit.caret, 2);
    EXPECT_EQ(edit.anchor, 2);
    EXPECT_EQ(edit.selection_length, 0);
    set_edit_text(edit, u"");
    EXPECT_EQ(edit.caret, 0);
}

TEST(EditText, MouseSelectionRunsFromTheAnchor) {
    EditText edit = with(u"abcdef", 0);
    edit_press_at(edit, 3);
    edit_drag_to(edit, 0);  // out past the left edge
    EXPECT_EQ(edit.caret, 0);
    EXPECT_EQ(edit.selection_length, -3);
    EXPECT_EQ(selected_text(edit), u"abc");
    edit_drag_to(edit, 99);
    EXPECT_EQ(edit.caret, 6);
    EXPECT_EQ(selected_text(edit), u"def");
}

TEST(EditText, InputModeFilters) {
    struct Row {
        InputMode mode;
        char16_t code;
        bool accepted;
    };
    const Row rows[] = {
        {InputMode::Any, u'中', true},       {InputMode::Any, 8, false},
        {InputMode::Digits, '7', true},      {InputMode::Digits, 'a', false},
        {InputMode::UpperCase, 'Q', true},   {InputMode::UpperCase, 'q', false},
        {InputMode::LowerCase, 'q', true},   {InputMode::Punctuation, '!', true},
        {InputMode::Punctuation, '~', true}, {InputMode::Punctuation, 'a', false},
        {InputMode::DigitsLowerCase, '3', true}, {InputMode::DigitsLowerCase, 'B', false},
        {InputMode::DigitsPunctuation, '@', true}, {InputMode::DigitsPunctuation, 'x', false},
        {InputMode::Chinese, u'中', true},   {InputMode::Chinese, u'啊', true},
        {InputMode::Chinese, u'，', false},  {InputMode::Chinese, 'a', false},
        {InputMode::Chinese, u'丂', false},  // two bytes in GBK, but outside the hanzi with readings
        {InputMode::ReadOnly, 'a', false},   {static_cast<InputMode>(9), 'a', false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(input_mode_accepts(row.mode, row.code), row.accepted)
            << static_cast<int>(row.mode) << " " << static_cast<int>(row.code);
    }
}

}  // namespace
