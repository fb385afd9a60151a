#include "headless_fixture.h"

namespace platform {
namespace {

using Input = HeadlessFixture;
using ThreadedInput = HeadlessFixture;  // also run under ThreadSanitizer

const std::set<uint32_t> kButtons{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                  WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};

TEST_F(Input, ADoubleClickReplacesTheSecondPress) {
    open();
    screen->click(150, 150);
    screen->advance_clock(200);
    screen->click(151, 150);
    screen->advance_clock(200);
    screen->click(151, 150);  // the third press starts afresh
    pump_pending();
    EXPECT_EQ(logged_ids(kButtons), (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                                           WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(Input, ASlowOrDistantSecondPressIsAPlainPress) {
    open();
    screen->click(150, 150, MouseButton::Right);
    screen->advance_clock(600);
    screen->click(150, 150, MouseButton::Right);
    screen->advance_clock(100);
    screen->click(160, 150, MouseButton::Right);
    pump_pending();
    EXPECT_EQ(logged_ids({WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}),
              (std::vector<uint32_t>{WM_RBUTTONDOWN, WM_RBUTTONDOWN, WM_RBUTTONDOWN}));
}

TEST_F(Input, MousePointsAreClientCoordinatesWithKeyBits) {
    const WindowId w = open({100, 100, 200, 100});
    screen->move_pointer(130, 140);
    screen->press();
    pump_pending();
    auto down = logged({WM_LBUTTONDOWN});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].window, w);
    EXPECT_EQ(point_x(down[0].lparam), 30);
    EXPECT_EQ(point_y(down[0].lparam), 40);
    EXPECT_EQ(down[0].wparam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_TRUE(key_is_down(VK_LBUTTON));
}

TEST_F(Input, ARunOfMovesOverOneWindowComesAsItsLatestMove) {
    open({100, 100, 200, 100});
    screen->move_pointer(110, 110);
    screen->move_pointer(120, 120);
    screen->move_pointer(130, 125);
    pump_pending();
    auto moves = logged({WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(point_x(moves[0].lparam), 30);
    EXPECT_EQ(point_y(moves[0].lparam), 25);
}

TEST_F(Input, CaptureKeepsMouseInputOnTheCapturingWindow) {
    const WindowId a = open({100, 100, 200, 100});
    const WindowId b = open({400, 100, 200, 100});
    set_capture(a);
    screen->move_pointer(450, 90);  // over nothing of a: above b
    screen->move_pointer(450, 150);  // over b
    pump_pending();
    auto moves = logged({WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].window, a);
    EXPECT_EQ(signed_point_x(moves[1].lparam), 350);
    EXPECT_EQ(point_y(moves[0].lparam), -10);
    EXPECT_EQ(moves[1].window, a);
    release_capture();
    screen->move_pointer(451, 150);
    pump_pending();
    EXPECT_EQ(logged({WM_MOUSEMOVE}).back().window, b);
}

TEST_F(Input, OneMouseLeavePerTrackingRequest) {
    const WindowId w = open({100, 100, 200, 100});
    screen->move_pointer(150, 150);
    pump_pending();
    track_mouse_leave(w);
    track_mouse_leave(w);
    screen->move_pointer(50, 50);
    screen->move_pointer(150, 150);
    screen->move_pointer(50, 50);  // not tracked any more
    pump_pending();
    EXPECT_EQ(logged({WM_MOUSELEAVE}).size(), 1u);
    track_mouse_leave(w);  // already outside: at once
    pump_pending();
    EXPECT_EQ(logged({WM_MOUSELEAVE}).size(), 2u);
}

TEST_F(Input, MovingOntoAnotherWindowEndsTheHover) {
    const WindowId a = open({100, 100, 200, 100});
    open({300, 100, 200, 100});
    screen->move_pointer(150, 150);
    pump_pending();
    track_mouse_leave(a);
    screen->move_pointer(350, 150);
    pump_pending();
    auto leaves = logged({WM_MOUSELEAVE});
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].window, a);
}

TEST_F(Input, APressMovesTheFocusBeforeTheButtonMessage) {
    const WindowId a = open({100, 100, 200, 100});
    const WindowId b = open({400, 100, 200, 100});
    set_focus(a);
    log.clear();
    screen->click(450, 150);
    pump_pending();
    auto seen = logged({WM_KILLFOCUS, WM_SETFOCUS, WM_LBUTTONDOWN});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_KILLFOCUS);
    EXPECT_EQ(seen[0].window, a);
    EXPECT_EQ(seen[0].wparam, static_cast<uintptr_t>(b));
    EXPECT_EQ(seen[1].message, WM_SETFOCUS);
    EXPECT_EQ(seen[1].window, b);
    EXPECT_EQ(seen[2].message, WM_LBUTTONDOWN);
    EXPECT_EQ(focus_window(), b);
}

TEST_F(Input, KeysMakeCharactersAsTranslateWould) {
    const WindowId w = open();
    set_focus(w);
    struct Case {
        const char* what;
        std::function<void()> inject;
        std::vector<uint32_t> chars;
    } cases[] = {
        {"Backspace", [&] { screen->key_press(VK_BACK); }, {8}},
        {"Tab", [&] { screen->key_press(VK_TAB); }, {9}},
        {"Enter", [&] { screen->key_press(VK_RETURN); }, {13}},
        {"Esc", [&] { screen->key_press(VK_ESCAPE); }, {27}},
        {"Ctrl+C", [&] { screen->key_press(VK_A + 2, MOD_CONTROL); }, {3}},
        {"a letter makes none by itself", [&] { screen->key_press(VK_A); }, {}},
        {"Alt+letter types nothing", [&] { screen->key_down(VK_MENU, MOD_ALT); screen->key_down(VK_A, MOD_ALT);
                                           screen->type_text("a"); screen->key_up(VK_A, MOD_ALT);
                                           screen->key_up(VK_MENU); }, {}},
        {"Ctrl+digit types nothing", [&] { screen->key_down(VK_CONTROL, MOD_CONTROL);
                                           screen->key_down(VK_0 + 1, MOD_CONTROL); screen->type_text("1");
                                           screen->key_up(VK_0 + 1, MOD_CONTROL); screen->key_up(VK_CONTROL); }, {}},
        {"Ctrl+Alt types, as AltGr", [&] { screen->key_down(VK_A + 16, MOD_CONTROL | MOD_ALT); screen->type_text("@");
                                           screen->key_up(VK_A + 16); }, {'@'}},
        {"typed text", [&] { screen->type_text("a\xE4\xB8\xAD"); }, {'a', 0x4E2D}},
        {"a surrogate pair", [&] { screen->type_text("\xF0\x9F\x8E\xB5"); }, {0xD83C, 0xDFB5}},
    };
    for (const Case& c : cases) {
        log.clear();
        c.inject();
        pump_pending();
        std::vector<uint32_t> chars;
        for (const Msg& m : logged({WM_CHAR})) chars.push_back(static_cast<uint32_t>(m.wparam));
        EXPECT_EQ(chars, c.chars) << c.what;
    }
}

TEST_F(Input, KeyDownCharThenKeyUpToTheFocusWindow) {
    const WindowId w = open();
    open({400, 400, 50, 50});
    set_focus(w);
    screen->key_press(VK_RETURN);
    pump_pending();
    auto keys = logged({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    ASSERT_EQ(keys.size(), 3u);
    for (const Msg& m : keys) EXPECT_EQ(m.window, w);
    EXPECT_EQ(keys[0].wparam, VK_RETURN);
    EXPECT_EQ(keys[1].message, WM_CHAR);
    EXPECT_EQ(keys[2].message, WM_KEYUP);
}

TEST_F(Input, WheelGoesToTheFocusWindowInNotchesOf120) {
    const WindowId w = open();
    set_focus(w);
    screen->move_pointer(150, 150);
    screen->wheel(-240);
    pump_pending();
    auto wheel = logged({WM_MOUSEWHEEL});
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(static_cast<int16_t>(wheel[0].wparam >> 16), -240);
}

TEST_F(Input, HotKeysComeAsWmHotkeyInsteadOfKeyDown) {
    const WindowId w = open();
    set_focus(w);
    ASSERT_TRUE(register_hot_key(w, 1024, 0, VK_RETURN));
    EXPECT_FALSE(register_hot_key(w, 1025, 0, VK_RETURN));
    screen->key_down(VK_RETURN);
    pump_pending();
    auto hot = logged({WM_HOTKEY, WM_KEYDOWN, WM_CHAR});
    ASSERT_EQ(hot.size(), 1u);
    EXPECT_EQ(hot[0].wparam, 1024u);
    EXPECT_EQ(hot[0].lparam >> 16, VK_RETURN);
    EXPECT_TRUE(unregister_hot_key(w, 1024));
}

TEST_F(Input, ADisabledWindowGetsNoInput) {
    const WindowId w = open();
    set_focus(w);
    enable_window(w, false);
    screen->click(150, 150);
    screen->key_press(VK_A);
    pump_pending();
    EXPECT_TRUE(logged({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_MOUSEMOVE}).empty());
}

TEST_F(Input, AClickOutsideAShownPopupTakesItsFocusAndHidingItGivesTheFocusBack) {
    const WindowId main = open({100, 100, 400, 300});
    set_focus(main);
    const WindowId popup = open({600, 100, 100, 150}, false, true);
    EXPECT_EQ(focus_window(), popup);
    EXPECT_EQ(screen->pointer_grab(), popup);
    log.clear();
    screen->click(900, 700);  // on no window of the program
    pump_pending();
    auto kill = logged({WM_KILLFOCUS, WM_LBUTTONDOWN});
    ASSERT_EQ(kill.size(), 1u);
    EXPECT_EQ(kill[0].window, popup);
    log.clear();
    show_window(popup, SW_HIDE);
    EXPECT_EQ(screen->pointer_grab(), 0);
    EXPECT_EQ(focus_window(), main);
    EXPECT_EQ(screen->desktop_focus_window(), main);
    EXPECT_EQ(logged({WM_SETFOCUS}).size(), 1u);
}

TEST_F(Input, AClickOnTheMainWindowAlsoTakesThePopupsFocus) {
    const WindowId main = open({100, 100, 400, 300});
    const WindowId popup = open({600, 100, 100, 150}, false, true);
    log.clear();
    screen->click(150, 150);
    pump_pending();
    auto seen = logged({WM_KILLFOCUS, WM_SETFOCUS, WM_LBUTTONDOWN});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].window, popup);
    EXPECT_EQ(seen[0].message, WM_KILLFOCUS);
    EXPECT_EQ(seen[2].window, main);
}

TEST_F(Input, TheMoveLoopFollowsThePointerAndEatsTheRelease) {
    const WindowId w = open({100, 100, 200, 100});
    handlers[WM_LBUTTONDOWN] = [&](const Msg&) -> intptr_t {
        run_move_loop(w);
        return 0;
    };
    screen->move_pointer(150, 110);
    screen->press();
    screen->move_pointer(170, 140);
    screen->move_pointer(250, 210);
    screen->release();
    pump_pending();
    EXPECT_EQ(window_rect(w).x, 200);
    EXPECT_EQ(window_rect(w).y, 200);
    EXPECT_EQ(screen->native_rect(w).x, 200);
    ASSERT_EQ(logged({WM_MOVE}).size(), 1u);  // the two moves come as the latest
    EXPECT_EQ(point_x(logged({WM_MOVE}).back().lparam), 200);
    EXPECT_TRUE(logged({WM_LBUTTONUP}).empty());
    EXPECT_EQ(logged({WM_MOUSEMOVE}).size(), 1u);  // the one before the press
    EXPECT_FALSE(key_is_down(VK_LBUTTON));
}

TEST_F(Input, TheSizeLoopStopsAtTheMinimumAndSendsSizeAndMove) {
    const WindowId w = open({100, 100, 200, 100});
    set_minimum_size(w, 150, 80);
    handlers[WM_LBUTTONDOWN] = [&](const Msg&) -> intptr_t {
        run_size_loop(w, SizeTopLeft);
        return 0;
    };
    screen->move_pointer(102, 102);
    screen->press();
    screen->move_pointer(192, 162);
    screen->release();
    pump_pending();
    const PixelRect r = window_rect(w);
    EXPECT_EQ(r.w, 150);
    EXPECT_EQ(r.h, 80);
    EXPECT_EQ(r.x, 150);
    EXPECT_EQ(r.y, 120);
    auto sizes = logged({WM_SIZE});
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(point_x(sizes[0].lparam), 150);
    EXPECT_EQ(logged({WM_MOVE}).size(), 1u);
}

TEST_F(Input, TheDefaultProcedureRunsTheLoopsForCaptionAndSizeRequests) {
    const WindowId w = open({100, 100, 200, 100});
    struct Case {
        uint32_t message;
        uintptr_t wparam;
        PixelRect expected;
    } cases[] = {
        {WM_NCLBUTTONDOWN, HTCAPTION, {110, 120, 200, 100}},
        {WM_SYSCOMMAND, SC_MOVE, {120, 140, 200, 100}},
        {WM_SYSCOMMAND, SC_SIZE + SizeRight, {120, 140, 210, 100}},
    };
    for (const Case& c : cases) {
        handlers[WM_LBUTTONDOWN] = [&](const Msg&) -> intptr_t { return send_message(w, c.message, c.wparam); };
        const PixelRect r = window_rect(w);
        screen->move_pointer(r.x + 150, r.y + 50);
        screen->press();
        screen->move_pointer(r.x + 160, r.y + 70);
        screen->release();
        pump_pending();
        EXPECT_EQ(window_rect(w).x, c.expected.x) << c.message;
        EXPECT_EQ(window_rect(w).y, c.expected.y) << c.message;
        EXPECT_EQ(window_rect(w).w, c.expected.w) << c.message;
        screen->advance_clock(1000);  // no double clicks between the cases
    }
}

TEST_F(Input, EscCancelsTheMoveLoop) {
    const WindowId w = open({100, 100, 200, 100});
    handlers[WM_LBUTTONDOWN] = [&](const Msg&) -> intptr_t {
        run_move_loop(w);
        return 0;
    };
    screen->move_pointer(150, 110);
    screen->press();
    screen->move_pointer(300, 300);
    screen->key_press(VK_ESCAPE);
    pump_pending();
    EXPECT_EQ(window_rect(w).x, 100);
    EXPECT_EQ(window_rect(w).y, 100);
}

TEST_F(ThreadedInput, SendsFromAWorkerAreServedDuringTheMoveLoop) {
    const WindowId w = open({100, 100, 200, 100});
    std::atomic<intptr_t> result{0};
    std::thread worker;
    handlers[WM_LBUTTONDOWN] = [&](const Msg&) -> intptr_t {
        worker = std::thread([&] {
            result = send_message(w, WM_USER + 9);
            post_to_ui([&] { screen->release(); });
        });
        run_move_loop(w);
        return 0;
    };
    handlers[WM_USER + 9] = [](const Msg&) -> intptr_t { return loop_depth(); };
    screen->move_pointer(150, 110);
    screen->press();
    pump_pending();
    worker.join();
    EXPECT_EQ(result.load(), 1);  // inside the drag's own level
}

}  // namespace
}  // namespace platform
