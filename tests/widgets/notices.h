// The window system shows a window's cursor as the pointer moves, so the
// cursor a handler chose shows from the next move on.
inline bool cursor_shown(platform::HeadlessBackend& screen, CursorKind kind) {
    return screen.shown_cursor() == cursor_for_kind(static_cast<int32_t>(kind));
}

// Records what a control reports through its event callback.
#pragma once

#include "framework/cursors.h"
#include "platform/window/headless/headless_backend.h"
#include "widgets/widget.h"

#include <utility>
#include <vector>

struct Notices {
    std::vector<std::pair<NotifyCode, int32_t>> seen;

    void listen(Widget& widget) {
        widget.set_event_callback([this](int32_t, Handle, NotifyCode code, int32_t a1, int32_t, int32_t, int32_t,
                                         int32_t) {
            seen.emplace_back(code, a1);
            return 0;
        });
    }
    // The a1 of every notification with this code, in order.
    std::vector<int32_t> of(NotifyCode code) const {
        std::vector<int32_t> values;
        for (const auto& [c, a1] : seen)
            if (c == code) values.push_back(a1);
        return values;
    }
};
