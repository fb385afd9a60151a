#include "stand_in_window.h"

#include "platform/window/window_system.h"

#include <map>

namespace {

constexpr int32_t window_width = 380, row_height = 28, row_gap = 6, top = 50;

std::map<std::string, std::unique_ptr<StandInWindow>>& open_windows() {
    static std::map<std::string, std::unique_ptr<StandInWindow>> windows;
    return windows;
}

FontSpec line_font() { return make_font_spec(std::nullopt, std::nullopt, 13, make_argb(0xFFFFFF, 220)); }

}  // namespace

Rect stand_in_row_rect(int index) {
    return Rect{20, top + index * (row_height + row_gap), window_width - 40, row_height};
}

Rect stand_in_ok_rect(int rows) {
    return Rect{window_width / 2 - 60, top + rows * (row_height + row_gap) + 10, 120, 30};
}

StandInWindow& StandInWindow::open(const std::string& routine, const std::string& title, std::vector<Row> rows,
                                   std::function<void()> on_ok) {
    auto& windows = open_windows();
    windows.erase(routine);
    std::unique_ptr<StandInWindow> window(new StandInWindow());
    window->build(title, std::move(rows), std::move(on_ok));
    return *(windows[routine] = std::move(window));
}

StandInWindow* StandInWindow::find(const std::string& routine) {
    auto found = open_windows().find(routine);
    return found == open_windows().end() || found->second->hwnd() == 0 ? nullptr : found->second.get();
}

StandInWindow::~StandInWindow() { close(); }

void StandInWindow::build(const std::string& title, std::vector<Row> rows, std::function<void()> on_ok) {
    rows_ = std::move(rows);
    on_ok_ = std::move(on_ok);
    const int32_t row_count = static_cast<int32_t>(rows_.size());
    SkinWindowOptions options;
    options.title = make_wide_text(title);
    options.rect = Rect{0, 0, window_width, stand_in_ok_rect(row_count).y + 50};
    options.style = 3;  // centred, with a close button
    options.background_colour = 0x4A3A2A;
    options.frame = 1;
    if (!window_.create(options)) return;
    auto callback = [this](int32_t, Handle widget, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
        return on_event(widget, code);
    };
    for (int index = 0; index < row_count; ++index) {
        const Row& row = rows_[index];
        if (row.click) {
            auto button = std::make_unique<SkinButton>();
            button->create(window_.handle(), stand_in_row_rect(index), make_wide_text(row.text));
            button->set_event_callback(callback);
            buttons_.push_back(std::move(button));
            labels_.push_back(nullptr);
        } else {
            auto label = std::make_unique<MarqueeLabel>();
            label->create(window_.handle(), stand_in_row_rect(index), make_wide_text(row.text), LabelFrame::None,
                          line_font(), 30);
            labels_.push_back(std::move(label));
            buttons_.push_back(nullptr);
        }
    }
    if (on_ok_) {
        ok_.create(window_.handle(), stand_in_ok_rect(row_count), make_wide_text("\xC8\xB7\xB6\xA8"));  // "确定"
        ok_.set_event_callback(callback);
    }
    window_.set_hooks(std::nullopt, [this](int32_t, uint32_t message, uintptr_t wparam, intptr_t, intptr_t& result) {
        if (message != platform::WM_KEYDOWN || wparam != platform::VK_RETURN || !on_ok_) return 0;
        result = 0;
        press_ok();
        return 1;
    });
    window_.visible(true);
    window_.refresh_all();
    platform::raise_window(window_.hwnd());
}

int32_t StandInWindow::on_event(Handle widget, NotifyCode code) {
    if (code != NotifyCode::Click) return 0;
    if (widget == ok_.handle()) {
        press_ok();
        return 0;
    }
    for (size_t index = 0; index < buttons_.size(); ++index)
        if (buttons_[index] && buttons_[index]->handle() == widget)
            set_row_text(static_cast<int>(index), rows_[index].click());
    return 0;
}

void StandInWindow::press_ok() {
    // Pressed inside the window's own handling: it closes once that is over,
    // then the answer goes out.
    std::function<void()> on_ok = std::move(on_ok_);
    on_ok_ = {};
    platform::post_to_ui([hwnd = window_.hwnd(), on_ok = std::move(on_ok)] {
        for (auto& [routine, window] : open_windows())
            if (window->hwnd() == hwnd) window->close();
        if (on_ok) on_ok();
    });
}

void StandInWindow::set_row_text(int index, const std::string& text) {
    if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return;
    rows_[index].text = text;
    if (buttons_[index]) buttons_[index]->set_text_ansi(text);
    if (labels_[index]) labels_[index]->set_text(make_wide_text(text));
}

void StandInWindow::close() {
    if (window_.hwnd() != 0) window_.destroy();
}

void send_settings_change(int32_t main_window, int32_t code) {
    platform::send_message(main_window, settings_change_message, static_cast<uintptr_t>(code), 0);
}
