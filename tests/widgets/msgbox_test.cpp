#include "widgets/msgbox.h"

#include "control_host.h"
#include "golden_picture.h"
#include "widgets/message_loop.h"

namespace {

using platform::post_to_ui;

constexpr uint32_t icon_64_colour = 0xFF2080E0;
constexpr uint32_t icon_16_colour = 0xFFE02020;

class MessageBoxTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        init_fonts();  // the toolkit's own default family, which has the Chinese captions
        put_skin_entry("\\message\\back.png", solid_png(8, 8, 0xFFF0F0F0), true);
        put_skin_entry("\\message\\close_01.png", solid_png(23, 23, 0xFF909090));
        put_skin_entry("\\message\\close_02.png", solid_png(23, 23, 0xFFE04040));
        put_skin_entry("\\win\\64.png", solid_png(32, 32, icon_64_colour));
        put_skin_entry("\\win\\16.png", solid_png(32, 32, icon_16_colour));
        set_message_beep([this](int32_t icon) { beeps.push_back(icon); });
        message_box_result = 0;
    }
    void TearDown() override {
        set_message_beep({});
        message_box.reset();
        ControlHost::TearDown();
    }

    // Box points on the screen.
    int box_x(int x) { return message_box->window.x() + x; }
    int box_y(int y) { return message_box->window.y() + y; }
    void click_box(int x, int y) {
        screen->advance_clock(1000);  // never a double click
        screen->click(box_x(x), box_y(y));
    }
    // Runs `while_open` inside the box's loop once it is up, then shows the
    // box. A box nothing answers is closed after a minute of the virtual
    // clock, so a test fails instead of hanging.
    int32_t show(std::function<void()> while_open, int32_t icon = 0, int32_t buttons = 0) {
        post_to_ui(std::move(while_open));
        bool timed_out = false;
        const uint32_t guard = platform::set_thread_timer(60'000, [&](uint32_t id) {
            platform::kill_thread_timer(id);
            timed_out = true;
            if (message_box_open) screen->request_close(message_box->window.hwnd());
        });
        const int32_t answer = show_message_box("Title", "Delete the file?", icon, buttons);
        platform::kill_thread_timer(guard);
        EXPECT_FALSE(timed_out) << "nothing answered the box";
        return answer;
    }

    std::vector<int32_t> beeps;
};

TEST(MessageBoxKeys, HotKeyCodeIsTheHighWord) {
    EXPECT_EQ(hotkey_code_of(13 << 16), 13);
    EXPECT_EQ(hotkey_code_of((27 << 16) | 4), 27);
    EXPECT_EQ(hotkey_code_of(0xFFFF), 0);
}

TEST_F(MessageBoxTest, ButtonsAndKeysAnswer) {
    struct Row {
        const char* rule;
        int32_t buttons;
        std::function<void()> answer;
        int32_t expected;
    };
    const Row rows[] = {
        {"OK", 1, [this] { click_box(310, 155); }, MessageBoxOk},
        {"Cancel", 2, [this] { click_box(200, 155); }, MessageBoxCancel},
        {"close button, one button", 1, [this] { click_box(351, 26); }, MessageBoxOk},
        {"close button, two buttons", 2, [this] { click_box(351, 26); }, MessageBoxOk},
        {"Enter", 2, [this] { screen->key_press(platform::VK_RETURN); }, MessageBoxOk},
        {"Esc in a one-button box", 1, [this] { screen->key_press(platform::VK_ESCAPE); },
         MessageBoxCancel},
        {"other keys do nothing, then Enter",
         2,
         [this] {
             screen->key_press(platform::VK_SPACE);
             screen->key_press('A');
             screen->key_press(platform::VK_RETURN);
         },
         MessageBoxOk},
        {"the system's close: no answer is Cancel", 1,
         [this] { screen->request_close(message_box->window.hwnd()); }, MessageBoxCancel},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(show(r.answer, 0, r.buttons), r.expected) << r.rule;
        EXPECT_EQ(message_box_open, 0) << r.rule;
        EXPECT_FALSE(platform::is_window(message_box->window.hwnd())) << r.rule;
    }
}

TEST_F(MessageBoxTest, AnEarlierOkNeverConfirmsABoxClosedWithoutAnAnswer) {
    EXPECT_EQ(show([this] { screen->key_press(platform::VK_RETURN); }), MessageBoxOk);
    EXPECT_EQ(show([this] { screen->request_close(message_box->window.hwnd()); }), MessageBoxCancel);
}

TEST_F(MessageBoxTest, EnterInAnotherWindowIsNotAnAnswer) {
    bool still_open = false;
    EXPECT_EQ(show([&] {
                  platform::set_focus(window.hwnd());
                  screen->key_press(platform::VK_RETURN);
                  // Timers come after input: by then the Enter has been handled.
                  platform::set_thread_timer(10, [&](uint32_t id) {
                      platform::kill_thread_timer(id);
                      still_open = message_box_open == 1;
                      platform::set_focus(message_box->window.hwnd());
                      screen->key_press(platform::VK_ESCAPE);
                  });
              }),
              MessageBoxCancel);
    EXPECT_TRUE(still_open);
}

TEST_F(MessageBoxTest, ARegisteredHotKeyAnswersFromAnyOfTheProgramsWindows) {
    EXPECT_EQ(show([&] {
                  EXPECT_TRUE(register_hotkey(message_box->window.hwnd(), 1024, platform::VK_ESCAPE, 0));
                  platform::set_focus(window.hwnd());
                  screen->key_press(platform::VK_ESCAPE);
              }),
              MessageBoxCancel);
    EXPECT_EQ(show([&] {
                  EXPECT_TRUE(register_hotkey(message_box->window.hwnd(), 1024, platform::VK_RETURN, 0));
                  platform::set_focus(window.hwnd());
                  screen->key_press(platform::VK_RETURN);
              }),
              MessageBoxOk);
}

TEST_F(MessageBoxTest, DefaultsAreOneButtonAndTheAsteriskIcon) {
    bool checked = false;
    EXPECT_EQ(show(
                  [&] {
                      EXPECT_EQ(message_box_open, 1);
                      EXPECT_NE(message_box->buttons[0].handle(), 0);
                      EXPECT_EQ(message_box->buttons[1].handle(), 0);  // three buttons show one
                      EXPECT_TRUE(platform::is_topmost(message_box->window.hwnd()));
                      EXPECT_TRUE(platform::is_layered(message_box->window.hwnd()));
                      const Image* shown = screen->window_picture(message_box->window.hwnd());
                      ASSERT_NE(shown, nullptr);
                      EXPECT_EQ(shown->pixel(40, 90), icon_64_colour);  // stretched to 40 x 40 at (20, 70)
                      EXPECT_EQ(message_box->labels[0].text().to_utf16(), u"Title");
                      EXPECT_EQ(message_box->labels[0].parent(), message_box->lines[1].handle());
                      checked = true;
                      screen->key_press(platform::VK_RETURN);
                  },
                  0, 3),
              MessageBoxOk);
    EXPECT_TRUE(checked);
    EXPECT_EQ(beeps, std::vector<int32_t>{64});

    EXPECT_EQ(show(
                  [&] {
                      EXPECT_EQ(screen->window_picture(message_box->window.hwnd())->pixel(40, 90), icon_16_colour);
                      screen->key_press(platform::VK_ESCAPE);
                  },
                  message_box_icon_hand, 2),
              MessageBoxCancel);
    EXPECT_EQ(beeps.back(), 16);
}

TEST_F(MessageBoxTest, OnlyClicksOfItsOwnButtonsAnswer) {
    EXPECT_EQ(show([&] {
                  const Handle ok = message_box->buttons[0].handle();
                  EXPECT_EQ(on_message_box_button(0, ok, NotifyCode::LeftDown, 0, 0, 0, 0, 0), 0);
                  EXPECT_EQ(on_message_box_button(0, message_box->labels[1].handle(), NotifyCode::Click, 0, 0, 0, 0,
                                                  0),
                            0);
                  EXPECT_EQ(message_box_open, 1);
                  on_message_box_button(0, ok, NotifyCode::Click, 0, 0, 0, 0, 0);
              }),
              MessageBoxOk);
}

TEST_F(MessageBoxTest, TheMainWindowStaysUsableAndASecondBoxClosesTheFirst) {
    int32_t second = -1;
    int main_clicks = 0;
    SkinButton open_another;
    ASSERT_TRUE(open_another.create(window.handle(), {20, 20, 100, 30}, WideText::from_utf16(u"Again"),
                                    {.style = SkinButtonStyle::Boxed}));
    open_another.set_event_callback([&](int32_t, Handle, NotifyCode code, int32_t, int32_t, int32_t, int32_t,
                                        int32_t) {
        if (code != NotifyCode::Click) return 0;
        ++main_clicks;
        second = show_message_box("Second", "Another one");
        return 0;
    });
    const int32_t first = show([&] {
        screen->advance_clock(1000);
        screen->click(window.x() + 60, window.y() + 35);  // on the main window, under no box
    });
    EXPECT_EQ(main_clicks, 1);
    EXPECT_EQ(second, MessageBoxNone);
    EXPECT_EQ(first, MessageBoxCancel);
    EXPECT_EQ(message_box_open, 0);
    EXPECT_FALSE(platform::is_window(message_box->window.hwnd()));
}

TEST_F(MessageBoxTest, NestedInsideTheMainLoopAndAQuitPostedDuringTheBox) {
    std::vector<std::string> steps;
    SkinButton ask;
    ASSERT_TRUE(ask.create(window.handle(), {20, 20, 100, 30}, WideText::from_utf16(u"Ask"),
                           {.style = SkinButtonStyle::Boxed}));
    ask.set_event_callback([&](int32_t, Handle, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
        if (code != NotifyCode::Click) return 0;
        const int32_t answer = show([&] {
            platform::post_quit(7);  // meant for the main loop
            post_to_ui([&] {
                steps.push_back(message_box_open == 1 ? "box still open after the quit" : "box ended by the quit");
                screen->key_press(platform::VK_RETURN);
            });
        });
        steps.push_back("answer " + std::to_string(answer));
        return 0;
    });
    screen->click(window.x() + 60, window.y() + 35);
    EXPECT_EQ(run_message_loop(), 7);
    EXPECT_EQ(steps, (std::vector<std::string>{"box still open after the quit", "answer 1"}));
}

TEST_F(MessageBoxTest, TheMainLoopReturnsTheCodeOfItsQuit) {
    post_to_ui([] { platform::post_quit(3); });
    EXPECT_EQ(run_message_loop(), 3);
}

TEST_F(MessageBoxTest, GoldenBox) {
    show([&] {
        EXPECT_TRUE(matches_golden("message_box", *screen->window_picture(message_box->window.hwnd())));
        screen->key_press(platform::VK_ESCAPE);
    }, 0, 2);
}

}  // namespace
