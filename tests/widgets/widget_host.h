// Test helpers for widgets on the headless window system: a shown skin window
// that hosts widgets, input injected in window coordinates, and a probe widget
// that logs every handler and paints itself in one colour.
#pragma once

#include "framework/draw.h"
#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A shown, non-layered window at (100, 100) of 400 x 300, framed, with widgets
// reaching it through the toolkit's window procedure.
class WidgetHost : public ::testing::Test {
protected:
    void SetUp() override {
        screen = platform::start_headless_window_system(options);
        ASSERT_NE(screen, nullptr);
        set_standard_toolkit_defaults();
        ASSERT_TRUE(window.create({.rect = Rect{100, 100, 400, 300}, .style = 0, .background_colour = 0x00FF00,
                                   .frame = 1, .caption_drag = 0}));
        window.visible(true);
        window.refresh_all();
        platform::pump_pending();
    }
    void TearDown() override {
        window.destroy();
        platform::stop_window_system();
    }

    void move_to(int x, int y) {
        screen->move_pointer(window.x() + x, window.y() + y);
        platform::pump_pending();
    }
    void press(platform::MouseButton button = platform::MouseButton::Left) {
        screen->press(button);
        platform::pump_pending();
    }
    void release(platform::MouseButton button = platform::MouseButton::Left) {
        screen->release(button);
        platform::pump_pending();
    }
    void click_at(int x, int y) {
        move_to(x, y);
        press();
        release();
    }
    void key(uint32_t virtual_key) {
        screen->key_press(virtual_key);
        platform::pump_pending();
    }

    uint32_t composed_pixel(int x, int y) { return window.composed_buffer().surface->pixel(x, y); }
    uint32_t background_pixel(int x, int y) { return window.background_pixel(x, y); }
    // What the screen shows of the window at a window point.
    uint32_t shown_pixel(int x, int y) {
        const platform::Surface* picture = screen->window_picture(window.hwnd());
        return picture ? picture->pixel(x, y) : 0;
    }

    platform::HeadlessOptions options;  // set before SetUp runs
    platform::HeadlessBackend* screen = nullptr;
    SkinWindow window;
};

// Logs "name:Event" (with the point or argument where there is one) of every
// handler into a shared log, and paints itself in `colour`.
class Probe : public Widget {
public:
    Probe(std::string name, std::vector<std::string>& log, ARGB colour = 0xFF0000FF)
        : colour(colour), name_(std::move(name)), log_(log) {}

    bool attach_to(Handle parent, const Rect& rect, bool focusable = false) {
        if (!attach(parent, rect, {}, focusable)) return false;
        repaint();
        return true;
    }

    ARGB colour;
    int32_t paints = 0;
    int32_t destroys = 0;

protected:
    void on_created() override { note("Created"); }
    void on_mouse_enter() override { note("MouseEnter"); }
    void on_mouse_leave() override { note("MouseLeave"); }
    void on_mouse_move(const MouseEvent& e) override { note("MouseMove", e.position); }
    void on_left_down(const MouseEvent& e) override { note("LeftDown", e.position); }
    void on_left_up(const MouseEvent& e) override { note("LeftUp", e.position); }
    void on_click(const MouseEvent& e) override { note("Click", e.position); }
    void on_left_double_click(const MouseEvent& e) override { note("LeftDoubleClick", e.position); }
    void on_right_down(const MouseEvent& e) override { note("RightDown", e.position); }
    void on_right_up(const MouseEvent& e) override { note("RightUp", e.position); }
    void on_right_click(const MouseEvent& e) override { note("RightClick", e.position); }
    void on_focus_gained(const FocusEvent& e) override { note("FocusGained", e.other); }
    void on_focus_lost(const FocusEvent& e) override { note("FocusLost", e.other); }
    void on_wheel(const WheelEvent& e) override { note("Wheel", e.notches); }
    void on_key_down(const KeyEvent& e) override { note("KeyDown", static_cast<int32_t>(e.key)); }
    void on_key_up(const KeyEvent& e) override { note("KeyUp", static_cast<int32_t>(e.key)); }
    void on_char(const CharEvent& e) override { note("Char", static_cast<int32_t>(e.code)); }
    void on_timer(const TimerEvent& e) override { note("Timer", e.key); }
    void on_moved() override { note("Moved"); }
    void on_resized() override { note("Resized"); }
    void on_visibility_changed(bool shown) override { note("Visibility", shown); }
    void on_enabled_changed(bool enabled) override { note("Enabled", enabled); }
    void on_child_event(const ChildEventArgs& e) override {
        note("Child", static_cast<int32_t>(e.block.code));
    }
    void on_destroy() override {
        ++destroys;
        note("Destroy");
    }
    void paint(platform::Graphics& g) override {
        ++paints;
        fill_rect(&g, colour, 0, 0, width(), height());
    }

private:
    void note(const char* event) { log_.push_back(name_ + ":" + event); }
    void note(const char* event, int32_t value) {
        log_.push_back(name_ + ":" + event + "(" + std::to_string(value) + ")");
    }
    void note(const char* event, Point p) {
        log_.push_back(name_ + ":" + event + "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
    }

    std::string name_;
    std::vector<std::string>& log_;
};
