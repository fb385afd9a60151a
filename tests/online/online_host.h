// The online widgets' tests: a 700 x 440 host window, a recorder of every
// argument a widget reports, and reading the widget's own pixels.
#pragma once

#include "golden_picture.h"
#include "widgets/control_host.h"
#include "widgets/notices.h"

#include <algorithm>
#include <vector>

// Every notification with its five arguments, in order.
struct Reports {
    std::vector<EventBlock> seen;

    void listen(Widget& widget) {
        widget.set_event_callback(
            [this](int32_t, Handle, NotifyCode code, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
                seen.push_back({code, a1, a2, a3, a4, a5});
                return 0;
            });
    }
    std::vector<EventBlock> of(NotifyCode code) const {
        std::vector<EventBlock> found;
        for (const EventBlock& b : seen)
            if (b.code == code) found.push_back(b);
        return found;
    }
};

inline std::ostream& operator<<(std::ostream& out, const EventBlock& b) {
    return out << "{" << static_cast<int32_t>(b.code) << ": " << b.a1 << ", " << b.a2 << ", " << b.a3 << ", " << b.a4
               << ", " << b.a5 << "}";
}

class OnlineHost : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        window.move_resize(50, 50, 700, 440);
        window.rebuild_and_redraw();
        platform::pump_pending();
    }
    // Points relative to a widget at (left, top) of the window.
    void at(const Widget& w, int x, int y) { move_to(w.x() + x, w.y() + y); }
    void press_at(const Widget& w, int x, int y) {
        screen->advance_clock(1000);  // apart from any press before: no double click
        at(w, x, y);
        press();
        release();
    }
    void double_click_at(const Widget& w, int x, int y) {
        press_at(w, x, y);
        press();
        release();
    }
    void wheel(Widget& w, int notches) {
        w.set_focus();
        screen->wheel(notches * 120);
        platform::pump_pending();
    }
    // The widget's own straight pixel at a widget point.
    static uint32_t own_pixel(Widget& w, int x, int y) { return w.back_buffer_dc()->straight_pixel(x, y); }
    // The most opaque pixel the widget drew in its rectangle (x, y, w, h).
    static uint32_t max_alpha(Widget& widget, int x, int y, int w, int h) {
        uint32_t alpha = 0;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                alpha = std::max(alpha, widget.back_buffer_dc()->pixel(col, row) >> 24);
        return alpha;
    }
    static bool drawn_in(Widget& widget, int x, int y, int w, int h) { return max_alpha(widget, x, y, w, h) > 0; }
    Image shot(const Widget& w) { return composed_area(w.x(), w.y(), w.width(), w.height()); }
};
