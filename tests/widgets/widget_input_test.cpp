// The input road end to end: input injected into the headless window system,
// through the toolkit's window procedure, to the widgets' handlers, listeners
// and callbacks.
#include "widget_host.h"

#include "framework/window_props.h"

#include <algorithm>

namespace platform {

namespace {

// A probe that takes the mouse while its left button is down.
class Grabber : public Probe {
public:
    using Probe::Probe;

protected:
    void on_left_down(const MouseEvent& e) override {
        Probe::on_left_down(e);
        capture_mouse();
    }
    void on_left_up(const MouseEvent& e) override {
        Probe::on_left_up(e);
        release_mouse();
    }
};

class RawListener : public Widget {
public:
    std::vector<RawMessageEvent> seen;

protected:
    void on_raw_message(const RawMessageEvent& e) override { seen.push_back(e); }
};

class InputRoad : public WidgetHost {
protected:
    void SetUp() override {
        WidgetHost::SetUp();
        ASSERT_TRUE(a.attach_to(window.handle(), {50, 50, 100, 40}, true));
        ASSERT_TRUE(b.attach_to(window.handle(), {200, 50, 100, 40}, true));
        log.clear();
    }

    // The log without pointer moves, enters and leaves.
    std::vector<std::string> presses() const {
        std::vector<std::string> out;
        for (const std::string& entry : log)
            if (entry.find("Mouse") == std::string::npos) out.push_back(entry);
        return out;
    }

    std::vector<std::string> log;
    Probe a{"A", log};
    Probe b{"B", log};
};

using Log = std::vector<std::string>;

TEST_F(InputRoad, ClickOnAFocusableWidgetMovesTheFocusThenClicks) {
    b.set_focus();
    log.clear();
    click_at(60, 70);
    const std::string b_handle = std::to_string(b.handle()), a_handle = std::to_string(a.handle());
    EXPECT_EQ(presses(), (Log{"A:LeftDown(10,20)", "A:FocusGained(" + b_handle + ")", "B:FocusLost(" + a_handle + ")",
                              "A:LeftUp(10,20)", "A:Click(10,20)"}));
    EXPECT_EQ(get_window_prop(window.hwnd(), WindowProp::FocusWidget), a.handle());
    EXPECT_FALSE(a.left_pressed());
}

TEST_F(InputRoad, PressOnOneWidgetAndReleaseOnAnotherIsNoClickNowOrLater) {
    move_to(60, 70);
    press();
    EXPECT_TRUE(a.left_pressed());
    move_to(210, 70);
    release();
    EXPECT_FALSE(a.left_pressed());  // no stale flag for a later release on A
    // Press on B, release on A: still no click for either.
    press();
    move_to(60, 70);
    release();
    const std::string b_handle = std::to_string(b.handle()), a_handle = std::to_string(a.handle());
    EXPECT_EQ(presses(), (Log{"A:LeftDown(10,20)", "A:FocusGained(0)", "B:LeftUp(10,20)", "B:LeftDown(10,20)",
                              "B:FocusGained(" + a_handle + ")", "A:FocusLost(" + b_handle + ")", "A:LeftUp(10,20)"}));
}

TEST_F(InputRoad, RightButtonClicksLikeTheLeft) {
    move_to(60, 70);
    press(MouseButton::Right);
    release(MouseButton::Right);
    EXPECT_EQ(presses(), (Log{"A:RightDown(10,20)", "A:FocusGained(0)", "A:RightUp(10,20)", "A:RightClick(10,20)"}));
}

TEST_F(InputRoad, DoubleClickTakesThePlaceOfTheSecondPress) {
    click_at(60, 70);
    press();
    release();
    EXPECT_EQ(presses(), (Log{"A:LeftDown(10,20)", "A:FocusGained(0)", "A:LeftUp(10,20)", "A:Click(10,20)",
                              "A:LeftDoubleClick(10,20)", "A:LeftUp(10,20)"}));
}

TEST_F(InputRoad, HoverLeavesTheOldWidgetBeforeEnteringTheNew) {
    move_to(60, 70);
    log.clear();
    move_to(210, 71);
    EXPECT_EQ(log, (Log{"A:MouseLeave", "B:MouseEnter", "B:MouseMove(10,21)"}));
    EXPECT_TRUE(b.is_hovered());
    log.clear();
    move_to(180, 200);  // over no widget
    EXPECT_EQ(log, (Log{"B:MouseLeave"}));
    move_to(210, 71);
    log.clear();
    move_to(390, 290);  // still in the window, then out of it
    screen->move_pointer(10, 10);
    pump_pending();
    EXPECT_EQ(log, (Log{"B:MouseLeave"}));
    EXPECT_EQ(get_window_prop(window.hwnd(), WindowProp::HoverWidget), 0);
}

TEST_F(InputRoad, CaptureKeepsEveryMouseEventOutsideTheWidget) {
    Grabber grabber{"G", log};
    ASSERT_TRUE(grabber.attach_to(window.handle(), {50, 150, 100, 40}));
    Log callback;
    grabber.set_event_callback([&](int32_t, Handle, NotifyCode code, int32_t a1, int32_t, int32_t, int32_t, int32_t) {
        if (code == NotifyCode::MouseMove) callback.push_back(std::to_string(a1));
        return 0;
    });
    move_to(60, 160);
    press();
    log.clear();
    callback.clear();
    move_to(46, 147);  // 4 left of and 3 above the widget
    move_to(210, 70);  // over B: the hover does not change
    release();
    EXPECT_EQ(log, (Log{"G:MouseMove(-4,-3)", "G:MouseMove(160,-80)", "G:LeftUp(160,-80)", "G:Click(160,-80)"}));
    EXPECT_EQ(callback.front(), std::to_string(::pack_point({-4, -3})));
    EXPECT_EQ(get_window_prop(window.hwnd(), WindowProp::CaptureWidget), 0);
}

TEST_F(InputRoad, WheelNotchesGoToTheFocusWidget) {
    move_to(60, 70);
    screen->wheel(120);  // no focus widget yet
    pump_pending();
    a.set_focus();
    log.clear();
    for (int delta : {120, -240, 60}) screen->wheel(delta);
    pump_pending();
    EXPECT_EQ(presses(), (Log{"A:Wheel(1)", "A:Wheel(-2)", "A:Wheel(0)"}));
}

TEST_F(InputRoad, KeysReachOnlyTheFocusWidget) {
    key(VK_TAB);
    EXPECT_TRUE(presses().empty());
    a.set_focus();
    log.clear();
    key(VK_TAB);
    screen->type_text("a");
    pump_pending();
    EXPECT_EQ(presses(), (Log{"A:KeyDown(9)", "A:Char(9)", "A:KeyUp(9)", "A:Char(97)"}));
}

TEST_F(InputRoad, DisabledWidgetsGetNothingAndPassTheMouseOn) {
    Probe cover{"C", log};
    ASSERT_TRUE(cover.attach_to(window.handle(), {40, 40, 130, 60}));
    a.set_focus();
    cover.disabled(true);
    a.disabled(true);
    log.clear();
    click_at(60, 70);  // over the disabled cover and the disabled A below it
    key(VK_RETURN);
    EXPECT_TRUE(presses().empty());
    a.disabled(false);
    log.clear();
    screen->advance_clock(1000);  // not a double click
    click_at(60, 70);  // the cover passes the click to A
    EXPECT_EQ(presses(), (Log{"A:LeftDown(10,20)", "A:LeftUp(10,20)", "A:Click(10,20)"}));
}

TEST_F(InputRoad, UntranslatedMessagesReachTheFocusWidgetRaw) {
    RawListener raw;
    ASSERT_TRUE(raw.attach(window.handle(), {10, 200, 20, 20}));
    raw.set_focus();
    send_message(window.hwnd(), WM_NCHITTEST, 7, 0x12345);
    // The toolkit's own repaint request is the window's alone.
    send_message(window.hwnd(), SkinWindow::repaint_message(), 0, pack_update_rect({0, 0, 10, 10}));
    send_message(window.hwnd(), WM_IME_COMPOSITION, 1, 2);
    ASSERT_EQ(raw.seen.size(), 2u);
    EXPECT_EQ(raw.seen[0].message, WM_NCHITTEST);
    EXPECT_EQ(raw.seen[0].wparam, 7u);
    EXPECT_EQ(raw.seen[0].lparam, 0x12345);
    EXPECT_EQ(raw.seen[1].message, WM_IME_COMPOSITION);
}

TEST_F(InputRoad, ListenerThenCallbackThenHandler) {
    Probe listener{"L", log};
    ASSERT_TRUE(listener.attach_to(window.handle(), {0, 0, 1, 1}));
    a.set_listener(listener.handle());
    a.set_event_callback([&](int32_t host, Handle widget, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
        EXPECT_EQ(host, window.hwnd());
        EXPECT_EQ(widget, a.handle());
        log.push_back("cb(" + std::to_string(static_cast<int32_t>(code)) + ")");
        return 0;
    });
    move_to(60, 70);
    log.clear();
    press();
    release();
    EXPECT_EQ(presses(), (Log{"L:Child(2)", "cb(2)", "A:LeftDown(10,20)", "A:FocusGained(0)", "L:Child(3)", "cb(3)",
                              "A:LeftUp(10,20)", "L:Child(1)", "cb(1)", "A:Click(10,20)"}));
}

TEST_F(InputRoad, FireEventHandsTheWholeBlockToListenerAndCallback) {
    struct Keeper : Widget {
        std::vector<ChildEventArgs> got;
        void on_child_event(const ChildEventArgs& e) override { got.push_back(e); }
    } keeper;
    ASSERT_TRUE(keeper.attach(window.handle(), {0, 0, 1, 1}));
    a.set_listener(keeper.handle());
    std::vector<int32_t> args;
    a.set_event_callback([&](int32_t, Handle, NotifyCode code, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                             int32_t a5) {
        args = {static_cast<int32_t>(code), a1, a2, a3, a4, a5};
        return 42;
    });
    EXPECT_EQ(a.fire_event(NotifyCode::ItemAction, 3, 2, 5, 7, 9), 42);
    ASSERT_EQ(keeper.got.size(), 1u);
    EXPECT_EQ(keeper.got[0].source, a.handle());
    EXPECT_EQ(keeper.got[0].block, (EventBlock{NotifyCode::ItemAction, 3, 2, 5, 7, 9}));
    EXPECT_EQ(args, (std::vector<int32_t>{1000, 3, 2, 5, 7, 9}));
    a.fire_event(NotifyCode::ValueChanged, 4);
    EXPECT_EQ(keeper.got[1].block, (EventBlock{NotifyCode::ValueChanged, 4}));
    EXPECT_EQ(args, (std::vector<int32_t>{16, 4, 0, 0, 0, 0}));
    a.set_listener(0);
    EXPECT_EQ(a.set_event_callback(EventCallback{}) != nullptr, true);
    EXPECT_EQ(a.fire_event(NotifyCode::Click), 0);
}

TEST_F(InputRoad, CallbackThatDestroysItsWidgetStopsTheEventThere) {
    a.set_event_callback([&](int32_t, Handle, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
        if (code == NotifyCode::LeftDown) a.destroy();
        return 0;
    });
    const Handle old = a.self_ref();
    click_at(60, 70);
    EXPECT_EQ(presses(), (Log{"A:Destroy"}));
    EXPECT_EQ(widget_of(old), nullptr);
    EXPECT_EQ(get_window_prop(window.hwnd(), WindowProp::FocusWidget), 0);
}

TEST_F(InputRoad, SetFocusTellsBothWidgetsOnce) {
    EXPECT_TRUE(a.set_focus());
    EXPECT_TRUE(a.has_focus());
    EXPECT_FALSE(a.set_focus());
    EXPECT_TRUE(b.set_focus());
    const std::string b_handle = std::to_string(b.handle());
    EXPECT_EQ(presses(), (Log{"A:FocusGained(0)", "B:FocusGained(0)", "A:FocusLost(" + b_handle + ")"}));
    EXPECT_FALSE(a.has_focus());
}

}  // namespace

namespace {

TEST_F(InputRoad, WindowFocusChangesOnlyNotifyTheFocusWidget) {
    a.set_focus();
    log.clear();
    screen->desktop_focus(window.hwnd(), false);
    pump_pending();
    screen->desktop_focus(window.hwnd(), true);
    pump_pending();
    EXPECT_EQ(presses(), (Log{"A:FocusLost(0)", "A:FocusGained(0)"}));
    EXPECT_EQ(get_window_prop(window.hwnd(), WindowProp::FocusWidget), a.handle());
}

TEST_F(InputRoad, APressThatDragsTheWindowStillReachesTheWidgetAfterwards) {
    window.caption_drag(1);
    Probe title{"T", log};
    ASSERT_TRUE(title.attach_to(window.handle(), {20, 5, 100, 20}));
    move_to(60, 10);
    log.clear();
    screen->press();
    screen->move_pointer(window.x() + 80, window.y() + 20);
    screen->release();  // ends the move loop; the loop takes the release
    pump_pending();
    EXPECT_EQ(presses(), (Log{"T:LeftDown(40,5)"}));
    EXPECT_EQ(window.x(), 120);
}

}  // namespace

namespace {

// A widget that shows the hand, as links and buttons do.
class Link : public Probe {
public:
    using Probe::Probe;

protected:
    void on_mouse_move(const MouseEvent& e) override {
        Probe::on_mouse_move(e);
        set_cursor_kind(host(), CursorKind::Hand);
    }
};

TEST_F(InputRoad, TheCursorIsTheWidgetsOverItAndTheArrowElsewhere) {
    Link link{"L", log};
    ASSERT_TRUE(link.attach_to(window.handle(), {50, 150, 100, 40}));
    auto cursor = [](CursorKind kind) { return cursor_for_kind(static_cast<int32_t>(kind)); };
    move_to(60, 160);
    EXPECT_EQ(screen->shown_cursor(), cursor(CursorKind::Hand)) << "over the link";
    move_to(60, 60);
    EXPECT_EQ(screen->shown_cursor(), cursor(CursorKind::Arrow)) << "over a plain widget";
    move_to(70, 170);
    move_to(350, 250);
    EXPECT_EQ(screen->shown_cursor(), cursor(CursorKind::Arrow)) << "over no widget";
}

#ifndef NDEBUG
void delete_a_widget_from_its_own_callback() {
    start_headless_window_system();
    set_standard_toolkit_defaults();
    SkinWindow window;
    window.create({.rect = Rect{0, 0, 200, 100}, .style = 0});
    std::vector<std::string> log;
    auto* doomed = new Probe{"D", log};
    doomed->attach_to(window.handle(), {0, 0, 50, 50});
    doomed->set_event_callback([doomed](int32_t, Handle, NotifyCode, int32_t, int32_t, int32_t, int32_t, int32_t) {
        delete doomed;
        return 0;
    });
    doomed->fire_event(NotifyCode::Click);
}

TEST(WidgetCallbacks, DeletingTheWidgetFromItsOwnCallbackIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(delete_a_widget_from_its_own_callback(), "deleted by its own event callback");
}
#endif

}  // namespace

}  // namespace platform
