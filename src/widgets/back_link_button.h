// BackLinkButton: a rounded button 20 pixels high whose caption is
// "返回首页" in mode 1, otherwise its own text — or "返回搜索页" while hovered
// when mode2 is set. Hovering changes its colours; its clicks reach the
// owner as the Click every widget reports. The hand cursor shows over it.
// UI thread only.
#pragma once

#include "framework/text_style.h"
#include "widgets/widget.h"

#include <cstdint>
#include <optional>
#include <string_view>

class BackLinkButton : public Widget {
public:
    ~BackLinkButton() override;

    // The ANSI caption becomes the widget's text; false when attaching fails.
    bool create(Handle parent, const Rect& rect, std::string_view caption, bool visible = true,
                bool disabled = false);
    // Setting redraws.
    int32_t mode(std::optional<int32_t> set = std::nullopt);
    // Takes effect at the next paint.
    void set_mode2(int32_t value);
    // The caption the button shows in a pointer state.
    WideText caption(bool hovered) const;

protected:
    void on_mouse_enter() override;
    void on_mouse_move(const MouseEvent& event) override;
    void on_mouse_leave() override;
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;

private:
    TextStyle text_style_;
    bool hovered_ = false;
    int32_t mode_ = 0;
    int32_t mode2_ = 0;
};
