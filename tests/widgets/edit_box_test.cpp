#include "widgets/edit_box.h"

#include "control_host.h"
#include "framework/clipboard.h"
#include "golden_picture.h"
#include "notices.h"
#include "platform/code_page.h"

namespace {

using platform::MOD_CONTROL;
using platform::MOD_SHIFT;

class FakeClipboard : public ClipboardBackend {
public:
    void set_text(std::u16string_view text) override { held = std::u16string(text); }
    std::optional<std::u16string> text() override { return held; }
    std::optional<std::u16string> held;
};

// A focused 230 x 25 box at (20, 40), reporting into `notices`.
class EditBoxTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
        set_clipboard_backend(clipboard);
    }
    void TearDown() override {
        set_clipboard_backend(nullptr);
        ControlHost::TearDown();
    }
    void make(EditBoxOptions options = {}) {
        options.font = make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineCenter, std::nullopt, 14,
                                      0xFFFFFFFF);
        ASSERT_TRUE(box.create(window.handle(), Rect{20, 40, 230, 25}, options));
        notices.listen(box);
        click_at(30, 52);
        ASSERT_TRUE(box.has_focus());
        notices.seen.clear();
    }
    void type(std::string_view utf8) {
        screen->type_text(utf8);
        platform::pump_pending();
    }
    void key(uint32_t vk, uint32_t modifiers = 0) {
        screen->key_press(vk, modifiers);
        if (modifiers) screen->key_up(platform::VK_CONTROL, 0);  // the modifier goes up too
        platform::pump_pending();
    }
    std::u16string text() const { return box.text().to_utf16(); }
    int edits() const { return static_cast<int>(notices.of(NotifyCode::TextEdited).size()); }

    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    EditBox box;
    Notices notices;
};

TEST_F(EditBoxTest, TypingKeysAndShortcutsThroughTheWindow) {
    make();
    type("中文ab");
    EXPECT_EQ(text(), u"中文ab");
    key(platform::VK_BACK);
    key(platform::VK_LEFT);
    key(platform::VK_LEFT);
    key(platform::VK_DELETE);
    EXPECT_EQ(text(), u"中a");
    EXPECT_EQ(box.model().caret, 1);
    key(platform::VK_HOME);  // no edit key: nothing moves
    key(platform::VK_LEFT, MOD_SHIFT);
    EXPECT_EQ(box.model().caret, 0);
    EXPECT_EQ(box.model().selection_length, 0);
    key('A', MOD_CONTROL);
    key('C', MOD_CONTROL);
    EXPECT_EQ(clipboard->held, u"中a");
    EXPECT_EQ(text(), u"中a");  // the Ctrl+letter characters typed nothing
    clipboard->held = u"x\r\ny";
    key('V', MOD_CONTROL);
    EXPECT_EQ(text(), u"xy");
    key('A', MOD_CONTROL);
    key('X', MOD_CONTROL);
    EXPECT_EQ(text(), u"");
    EXPECT_EQ(clipboard->held, u"xy");
    type("q");  // right after the shortcuts: not dropped
    EXPECT_EQ(text(), u"q");
    EXPECT_EQ(edits(), 4 + 1 + 1 + 1 + 1 + 1);  // 4 typed, back, delete, paste, cut, typed
}

TEST_F(EditBoxTest, EnterSubmitsWithoutEditing) {
    make({.text = "abc"});
    key(platform::VK_RETURN);
    EXPECT_EQ(notices.of(NotifyCode::Submit), (std::vector<int32_t>{0}));
    EXPECT_EQ(edits(), 0);
    EXPECT_EQ(text(), u"abc");
}

TEST_F(EditBoxTest, MaxLengthAndFilterAlsoHoldForPaste) {
    make({.input_mode = static_cast<int32_t>(InputMode::Digits)});
    box.set_max_length(3);
    type("1a2");
    EXPECT_EQ(text(), u"12");
    clipboard->held = u"3\r\n45";
    key('V', MOD_CONTROL);
    EXPECT_EQ(text(), u"123");
    type("9");
    EXPECT_EQ(text(), u"123");
    EXPECT_EQ(edits(), 3 + 1 + 1);
}

TEST_F(EditBoxTest, SetTextAndReadOnly) {
    make();
    box.set_text("a\r\nb");
    EXPECT_EQ(text(), u"ab");
    EXPECT_EQ(box.text_ansi(), "ab");
    EXPECT_EQ(edits(), 0);
    box.set_input_mode(InputMode::ReadOnly);
    type("x");
    key(platform::VK_BACK);
    key(platform::VK_RETURN);
    EXPECT_EQ(text(), u"ab");
    EXPECT_TRUE(notices.seen.empty() || notices.of(NotifyCode::Submit).empty());
    box.set_text("");
    EXPECT_EQ(box.model().caret, 0);
}

TEST_F(EditBoxTest, MouseSelectionAndIcon) {
    make({.text = "abcdef", .icon = true, .icon_bytes = solid_png(16, 16, 0xFFFF0000)});
    EXPECT_EQ(box.text_area(), (RectF{3, 0, 208, 25}));
    EXPECT_EQ(box.icon_rect(), (RectF{212, 5.5f, 16, 16}));
    // Press inside the fourth character and drag out past the left edge.
    const float fourth = box.layout_rect().x + 0.5f * (box.layout_rect().w * 3 / 6 + box.layout_rect().w * 4 / 6);
    move_to(20 + static_cast<int>(fourth), 52);
    press();
    move_to(5, 52);
    release();
    EXPECT_EQ(box.model().caret, 0);
    EXPECT_EQ(box.model().selection_length, -3);
    key('C', MOD_CONTROL);
    EXPECT_EQ(clipboard->held, u"abc");
    // The icon: a press reports Submit and moves no caret.
    notices.seen.clear();
    move_to(20 + 213, 40 + 6);
    press();
    release();
    EXPECT_EQ(notices.of(NotifyCode::Submit), (std::vector<int32_t>{0}));
    EXPECT_EQ(box.model().caret, 0);
    move_to(20 + 220, 40 + 12);
    EXPECT_TRUE(cursor_shown(*screen, CursorKind::Hand));
    move_to(20 + 100, 40 + 12);
    move_to(20 + 101, 40 + 12);
    EXPECT_TRUE(cursor_shown(*screen, CursorKind::IBeam));
}

TEST_F(EditBoxTest, CaretBlinksAfterFocusAndGoesOnFocusLoss) {
    make({.text = "abc"});
    EXPECT_FALSE(box.caret_on());
    screen->run_for(499);
    EXPECT_FALSE(box.caret_on());
    screen->run_for(2);
    EXPECT_TRUE(box.caret_on());
    screen->run_for(500);
    EXPECT_FALSE(box.caret_on());
    key('A', MOD_CONTROL);
    EXPECT_GT(box.selection_rect().w, 0);
    std::vector<std::string> log;
    Probe other("other", log, 0xFF000000);
    ASSERT_TRUE(other.attach_to(window.handle(), Rect{300, 200, 20, 20}, true));
    click_at(310, 210);
    EXPECT_EQ(box.selection_rect().w, 0);
    EXPECT_EQ(box.model().selection_length, 3);  // the selection itself stays
    screen->run_for(1000);
    EXPECT_FALSE(box.caret_on());
}

TEST_F(EditBoxTest, DestroyStopsTheBlink) {
    make({.text = "abc"});
    box.destroy();
    screen->run_for(1500);
    EXPECT_FALSE(box.caret_on());
    EXPECT_EQ(text(), u"");
}

TEST_F(EditBoxTest, TextInputRectangleFollowsTheCaret) {
    make({.text = "abc"});
    for (int i = 0; i < 3; ++i) key(platform::VK_RIGHT);  // the click put the caret at the start
    const auto at_end = screen->text_input_rect();
    ASSERT_TRUE(at_end.has_value());
    EXPECT_GT(at_end->x, 20 + 3);
    key(platform::VK_LEFT);
    key(platform::VK_LEFT);
    key(platform::VK_LEFT);
    const auto at_start = screen->text_input_rect();
    ASSERT_TRUE(at_start.has_value());
    EXPECT_EQ(at_start->x, 20 + 3);  // the text's left edge, in window coordinates
    EXPECT_LT(at_start->x, at_end->x);
    EXPECT_GT(at_start->y, 40);
    type("xyz");
    EXPECT_GT(screen->text_input_rect()->x, at_start->x);
}

TEST_F(EditBoxTest, LongTextKeepsTheCaretInside) {
    make();
    type("The quick brown fox jumps over the lazy dog again");
    const RectF area = box.text_area();
    const RectF layout = box.layout_rect();
    EXPECT_LT(layout.x, area.x);  // scrolled to the left
    for (int i = 0; i < 60; ++i) key(platform::VK_LEFT);
    EXPECT_EQ(box.layout_rect().x, area.x);  // back at the start, caret on the left edge
}

TEST_F(EditBoxTest, ColourRanges) {
    make({.text = "abcdef"});
    box.add_colour_range(0, 2, 0xFFFF0000);
    box.add_colour_range(1, 3, 0xFF0000FF);
    box.add_colour_range(5, 10, 0xFFFFFF00);  // past the text: cut to it
    EXPECT_TRUE(box.remove_colour_range(1, 3));
    EXPECT_FALSE(box.remove_colour_range(1, 3));
    box.add_colour_range(1, 3, 0xFF0000FF);
    box.invalidate();
    EXPECT_TRUE(matches_golden("edit_box_colour_ranges", composed_area(20, 40, 230, 25)));
}

TEST_F(EditBoxTest, SelectionAndCaretLook) {
    make({.text = platform::utf8_to_gb18030("abcdef中文"), .corner_radius = 6});
    box.add_colour_range(0, 2, 0xFFFF0000);
    // Select "cdef" with the mouse, then let the caret blink on with the pointer over the box.
    key(platform::VK_LEFT);
    key(platform::VK_LEFT);
    move_to(20 + 3 + static_cast<int>(box.layout_rect().w * 2 / 8) + 1, 52);
    press();
    move_to(20 + 3 + static_cast<int>(box.layout_rect().w * 6 / 8) - 1, 52);
    release();
    screen->run_for(500);
    ASSERT_TRUE(box.caret_on());
    EXPECT_TRUE(matches_golden("edit_box_selection", composed_area(20, 40, 230, 25)));
}

}  // namespace
