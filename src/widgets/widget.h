// Widget: the windowless control every control of the program derives from.
// A widget is a rectangle inside a host SkinWindow. It paints itself into a
// back buffer of its own size, and that buffer is blended into the host's
// composed buffer together with the widgets around it, in depth-list order
// (later entries lie on top and are hit first). Widgets form a tree: a
// widget's parent is another widget or, for a top-level widget, the host
// window's handle; rectangles are relative to the parent.
//
// Events arrive through dispatch(): the window procedure turns input into
// events, the toolkit sends the rest. For input, dispatch first reports the
// matching NotifyCode (listener widget, then the application's callback) and
// only then calls the handler, so the application sees an event before the
// widget has changed its state. Disabled widgets get no input. Handlers are
// empty by default; overriding one never requires calling the base.
//
// Painting: override paint(). After a change call invalidate(): it paints
// the widget, rebuilds its area in the host's composed buffer and has the
// host show that area before it returns. repaint() only paints (and
// recomposes when visible) without telling the host; use it for a batch of
// changes that the window presents as a whole afterwards. Changes made by
// visible(), transparency() and move_resize() reach the screen with the next
// turn of the message loop.
//
// Threads: UI thread only, except invalidate() and request_host_repaint(),
// which any thread may call: from another thread the whole request runs on
// the UI thread while the caller waits. A destroyed widget is reached by no
// event, timer or callback; its handle then finds nothing.
#pragma once

#include "framework/back_buffer.h"
#include "framework/node.h"
#include "framework/value_records.h"
#include "framework/wide_text.h"
#include "widgets/event_args.h"
#include "widgets/event_block.h"
#include "widgets/notify_code.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SkinWindow;

// The application's callback: (host window, widget handle, code, a1..a5);
// its answer goes back to fire_event's caller.
using EventCallback = std::function<int32_t(int32_t host, Handle widget, NotifyCode code, int32_t a1, int32_t a2,
                                            int32_t a3, int32_t a4, int32_t a5)>;

// A picture of one colour over `area` (widget coordinates), clear around it.
// A widget that paints no more than that blends it like a buffer holding it,
// without keeping one as large as itself.
struct FlatPicture {
    uint32_t premultiplied = 0;
    Rect area;
    // One row of the colour, made by the first see-through blend and kept:
    // a blend of every frame then allocates nothing.
    mutable platform::Surface row = {};
};

// The state every widget carries beyond its NodeFields (handle, host, parent,
// depth, list links, flags, absolute and visible rects).
struct WidgetFields {
    Rect rect;                          // relative to the parent
    int32_t transparency = 0;           // 0 opaque .. 255 invisible
    const platform::Surface* source = nullptr;  // what the widget is blended from
    std::optional<FlatPicture> flat;            // blended instead when there is no source
    WideText text;
    EventCallback event_callback;
    BackBuffer back_buffer;             // as wide and high as rect
    int32_t created = 0;                // 1 from attach until Destroy
    Rect visible_rect_in_parent;
    WideText tag_text;
    int32_t tag_value = 0;
    Handle listener = 0;                // receives a copy of every notification
    int32_t repaint_deferred = 0;
};

class Widget : public Node {
public:
    Widget();
    ~Widget() override;

    // ---- life and tree ----
    // End of life: on_destroy, destroy, then the texts and the buffer are freed.
    void release();
    // The shared fields in a new, unattached widget of this base class.
    std::unique_ptr<Widget> clone() const;
    int32_t dispatch(WidgetEvent event, int32_t a1, int32_t a2) override;
    // False, changing nothing, when attached already or the parent is gone.
    // Attaching neither paints nor presents: a class's create repaints after it.
    bool attach(Handle parent, const Rect& rect, const WideText& text = {}, bool focusable = false,
                bool visible = true, bool disabled = false);
    // The handle the widget is reached by while attached; never 0.
    Handle self_ref() const { return handle_; }
    // Removes the widget and its subtree; each receives Destroy, this one last.
    // What lay under the widget is restored in the host's composed buffer.
    void destroy();
    Handle parent();
    // Moves the widget with its subtree under the new parent (its last child);
    // the old parent, or 0 when refused (a parent inside the subtree, or gone).
    Handle set_parent(Handle new_parent);
    // One place among its siblings; false when there is none on that side.
    bool set_z_order(bool back);
    // True when the widget became the window's focus widget.
    bool set_focus();
    bool focusable(std::optional<bool> set = std::nullopt);

    // ---- text and tags ----
    void set_text(const WideText& text);        // TextChanged; no repaint
    void set_text_ansi(std::string_view ansi);  // TextChanged, then invalidate
    void set_text_utf16(std::string_view utf16_bytes);  // TextChanged; no repaint
    WideText text() const;
    std::string text_ansi() const;
    std::string text_utf16() const;             // terminated form
    int32_t text_length() const;
    // What is given replaces; what is omitted stays.
    void set_tag(const std::optional<WideText>& tag_text, std::optional<int32_t> tag_value = std::nullopt);
    void get_tag(WideText* tag_text, int32_t* tag_value = nullptr) const;

    // ---- geometry ----
    int32_t host() const { return node.host; }
    Rect abs_rect() const { return node.abs_rect; }          // in host coordinates
    Rect visible_rect() const { return node.visible_rect; }  // the part inside every ancestor
    Rect rect() const { return widget.rect; }                // relative to the parent
    int32_t x() const { return widget.rect.x; }
    int32_t y() const { return widget.rect.y; }
    int32_t width() const { return widget.rect.w; }
    int32_t height() const { return widget.rect.h; }
    // Omitted values keep the current ones; false when nothing changed.
    bool move_resize(std::optional<int32_t> x = std::nullopt, std::optional<int32_t> y = std::nullopt,
                     std::optional<int32_t> w = std::nullopt, std::optional<int32_t> h = std::nullopt);

    // ---- painting ----
    // Clears the buffer and paints; then recomposes the widget's area when
    // forced, or when not suppressed and the widget is visible. Never talks
    // to the host window. A widget that is not visible (itself or an
    // ancestor hidden) and not forced lets its buffer go instead: it is
    // painted again when its area is next composed while it shows.
    void repaint(bool force_present = false, bool no_present = false);
    // Rebuilds the widget's visible area in the host's composed buffer from
    // the background and every widget over it, in paint order; this widget is
    // blended from `source` when given, else from its own buffer.
    void present(const platform::Surface* source = nullptr);
    // repaint, then the host shows the area before this returns. Any thread.
    void invalidate();
    // The same for a change that leaves every pixel outside `area` (widget
    // coordinates) as the last paint left it: only the area is painted,
    // composed and shown.
    void invalidate_within(const Rect& area);
    // Now: the host shows the visible area at once; the host's answer. Not
    // now: the area is shown with the next turn of the message loop. Any thread.
    intptr_t request_host_repaint(bool now);
    platform::Graphics* graphics() { return widget.back_buffer.graphics.get(); }
    platform::Surface* back_buffer_dc() { return widget.back_buffer.surface.get(); }

    // ---- state ----
    // Each setter does its whole work also for the value the widget has
    // already: a caller that repeats one in a hot path skips it itself.
    // Setting shows or hides the widget, tells it, and recomposes its area.
    bool visible(std::optional<bool> set = std::nullopt);
    // Setting tells the widget (EnabledChanged with the new enabled state) and invalidates.
    bool disabled(std::optional<bool> set = std::nullopt);
    bool is_visible() const;   // it and every ancestor shown
    bool is_disabled() const;  // it or an ancestor disabled, or the host window disabled
    int32_t transparency(std::optional<int32_t> set = std::nullopt, bool redraw = false);  // clamped to 0-255
    Handle handle() const { return node.self; }  // 0 while not attached
    bool repaint_deferred() const { return widget.repaint_deferred == 1; }
    // Let go while hidden and not painted since.
    bool buffer_set_aside() const { return widget.back_buffer.set_aside; }

    // ---- notification ----
    // Set: replaces the callback and returns the previous one; else the current one.
    EventCallback set_event_callback(std::optional<EventCallback> callback = std::nullopt);
    void set_listener(Handle listener) { widget.listener = listener; }
    // Listener first (ChildEvent with the block), then the callback, whose
    // answer is returned (0 without one). Either may destroy() the widget but
    // must not delete the object: the code that fired goes on using it (debug
    // builds assert this). Delete it later, from a posted task.
    int32_t fire_event(NotifyCode code, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0,
                       int32_t a5 = 0);

    // ---- timers: keyed by (widget, key), delivered as on_timer on the UI thread ----
    // Restarting a key replaces its timer. False when no timer could be made.
    bool start_timer(int32_t key, int32_t interval_ms, int32_t value = 0);
    // The same as a separate kind of timer, also delivered on the UI thread.
    bool start_mm_timer(int32_t key, int32_t interval_ms, int32_t value = 0);
    bool stop_timer(int32_t key);  // false when the widget held no such timer
    bool stop_mm_timer(int32_t key);

    // ---- focus, capture, hover, buttons ----
    bool has_focus() const;  // the host has the keyboard focus and this is its focus widget
    void capture_mouse();    // every mouse event of the host comes here until release_mouse
    void release_mouse();
    bool is_hovered() const;
    bool left_pressed() const { return node.left_pressed == 1; }
    bool right_pressed() const { return node.right_pressed == 1; }

protected:
    // Handlers, in the order events arrive in a widget's life.
    virtual void on_created() {}
    virtual void on_text_changed() {}
    virtual void on_parent_changed(const ParentChangeEvent&) {}
    virtual void on_moved() {}
    virtual void on_resized() {}
    virtual void on_visibility_changed(bool /*shown*/) {}
    virtual void on_enabled_changed(bool /*enabled*/) {}
    virtual void on_mouse_enter() {}
    virtual void on_mouse_move(const MouseEvent&) {}
    virtual void on_left_down(const MouseEvent&) {}
    virtual void on_focus_gained(const FocusEvent&) {}
    virtual void on_left_up(const MouseEvent&) {}
    virtual void on_click(const MouseEvent&) {}
    virtual void on_left_double_click(const MouseEvent&) {}
    virtual void on_right_down(const MouseEvent&) {}
    virtual void on_right_up(const MouseEvent&) {}
    virtual void on_right_click(const MouseEvent&) {}
    virtual void on_right_double_click(const MouseEvent&) {}
    virtual void on_wheel(const WheelEvent&) {}
    virtual void on_key_down(const KeyEvent&) {}
    virtual void on_char(const CharEvent&) {}
    virtual void on_key_up(const KeyEvent&) {}
    virtual void on_focus_lost(const FocusEvent&) {}
    virtual void on_mouse_leave() {}
    virtual void on_timer(const TimerEvent&) {}
    virtual void on_raw_message(const RawMessageEvent&) {}
    virtual void on_custom_301(const CustomEvent&) {}
    virtual void on_child_event(const ChildEventArgs&) {}
    // Draws the widget into its cleared buffer.
    virtual void paint(platform::Graphics&) {}
    // A hook for classes that draw animation frames; the toolkit never calls it.
    virtual void paint_frame(platform::Graphics&, int32_t /*progress*/, int32_t /*extra*/) {}
    // Frees what the class holds and stops its timers. Runs on Destroy and on
    // release, so it must be safe to run twice.
    virtual void on_destroy() {}
    // Reached by no event; free for subclasses.
    virtual void reserved_1(int32_t) {}
    virtual void reserved_2(int32_t, int32_t) {}
    virtual void reserved_3(int32_t, int32_t) {}

    // What clone copies of the base: rect, transparency, texts, tag, visible,
    // disabled and focusable; never the handle or the place in a window.
    void copy_shared_fields_to(Widget& copy) const;

    WidgetFields widget;

private:
    friend void flush_deferred_repaints(int32_t window);
    friend const platform::Surface* source_dc_of(Handle handle);
    friend int32_t alpha_of(Handle handle);
    friend const FlatPicture* covers_in_one_colour(const Widget& widget, const Rect& area);
    friend void paint_if_set_aside(Widget& widget);
    friend void blend_widget(BackBuffer& composed, const Widget& widget, const Rect& area);
    friend void set_window_aside(SkinWindow& window);

    bool handle_input(WidgetEvent event, int32_t a1);
    void handle_destroy();
    void handle_layout_changed();
    intptr_t request_host_repaint_here(bool now);
    // Clears and paints `area` of the buffer alone.
    void repaint_within(const Rect& area);
    // paint, with the debug outline over it while that is on.
    void paint_outlined(platform::Graphics& graphics);
    // Composes the visible part of `area` (widget coordinates) and has the host show it.
    void show_area(const Rect& area);
    void restore_area(int32_t window, const Rect& area);
    void paint_buffer();
    void set_buffer_aside();
    void take_buffer_back();
    // The window's focus, hover and capture no longer name this subtree.
    void forget_in_window(int32_t window, const std::vector<Handle>& descendants);

    Handle handle_ = 0;  // registered once; node.self holds it while attached
    int32_t firing_ = 0;  // fire_event calls under way
};

// The widget behind a handle; null for 0, a window or a destroyed widget.
Widget* widget_of(Handle handle);

// Every repaint outlines the widget in black while set; the value after the call.
int32_t debug_outline_flag(std::optional<int32_t> set = std::nullopt);
// What the widget is blended from; null for 0 or a stale handle.
const platform::Surface* source_dc_of(Handle handle);
// Paints the buffer the widget let go while hidden, before it is blended.
void paint_if_set_aside(Handle handle);
void paint_if_set_aside(Widget& widget);
// A window that nothing shows (a closed menu) lets its buffers and those of
// its widgets go; SkinWindow::take_buffers_back paints them all anew.
void set_window_aside(SkinWindow& window);
// 255 - transparency; 0 for 0 or a stale handle.
int32_t alpha_of(Handle handle);
