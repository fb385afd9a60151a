#include "stand_in_window.h"

#include "framework/skin_resources.h"
#include "platform/window/window_system.h"
#include "widgets/msgbox.h"

#include <map>

namespace {

constexpr int32_t line_window_width = 380, line_height = 28, line_gap = 6, top = 50;
namespace look = message_box_colours;
constexpr ARGB text_colour = 0xFF505050;
constexpr ARGB option_off_colour = 0xFFA0A0A0;
// The body colour of the message box's back picture; a picture stretched to
// a taller window would stretch its band too.
constexpr ColourValue body_colour = 0xF4F4F4;

std::map<std::string, std::unique_ptr<StandInWindow>>& open_windows() {
    static std::map<std::string, std::unique_ptr<StandInWindow>> windows;
    return windows;
}

FontSpec text_font(int32_t size, bool bold, ARGB colour = text_colour) {
    FontStyleBits style = FontStyleBit::LineCenter;
    if (bold) style = style | FontStyleBit::Bold;
    return make_font_spec(style, std::nullopt, size, colour);
}

SkinButtonLook boxed(ARGB colour) { return {.style = SkinButtonStyle::Boxed, .base_colour = colour}; }

// Kept by the window; the toolkit holds only its handle.
template <class W>
W& owned(std::vector<std::unique_ptr<Widget>>& widgets) {
    auto widget = std::make_unique<W>();
    W& kept = *widget;
    widgets.push_back(std::move(widget));
    return kept;
}

}  // namespace

Rect stand_in_line_rect(int index) {
    return Rect{20, top + index * (line_height + line_gap), line_window_width - 40, line_height};
}

StandInWindow& StandInWindow::open(const std::string& routine, const std::string& title,
                                   std::vector<std::string> lines) {
    auto& windows = open_windows();
    windows.erase(routine);
    std::unique_ptr<StandInWindow> window(new StandInWindow());
    const int32_t height = stand_in_line_rect(static_cast<int32_t>(lines.size())).y + 20;
    window->build_frame(title, line_window_width, height, {}, {});
    window->fill_lines(lines);
    window->show();
    return *(windows[routine] = std::move(window));
}

StandInWindow& StandInWindow::open_form(const std::string& routine, const std::string& title, int32_t width,
                                        int32_t height, const Fill& fill, std::function<void()> on_ok) {
    auto& windows = open_windows();
    windows.erase(routine);
    std::unique_ptr<StandInWindow> window(new StandInWindow());
    const bool answers = static_cast<bool>(on_ok);
    window->build_frame(title, width, height, Rect{width - 130, height - 48, 100, 30}, std::move(on_ok));
    if (window->hwnd() != 0) {
        fill(*window);
        if (answers) {
            auto& cancel = owned<SkinButton>(window->widgets_);
            cancel.create(window->window_.handle(), {width - 240, height - 48, 100, 30},
                          make_wide_text("\xC8\xA1\xCF\xFB"), boxed(look::cancel));  // "取消"
            window->close_on_click(cancel);
        }
    }
    window->show();
    return *(windows[routine] = std::move(window));
}

StandInWindow* StandInWindow::find(const std::string& routine) {
    auto found = open_windows().find(routine);
    return found == open_windows().end() || found->second->hwnd() == 0 ? nullptr : found->second.get();
}

StandInWindow::~StandInWindow() { close(); }

void StandInWindow::build_frame(const std::string& title, int32_t width, int32_t height, const Rect& ok_rect,
                                std::function<void()> on_ok) {
    on_ok_ = std::move(on_ok);
    SkinWindowOptions options;
    options.title = make_wide_text(title);
    options.rect = Rect{0, 0, width, height};
    options.style = 33;  // centred, without caption buttons: the band has the close picture
    options.background_colour = body_colour;
    options.hide_title = true;
    options.frame = 1;
    options.caption_reserve = 50;
    if (!window_.create(options)) return;
    const Handle handle = window_.handle();
    owned<ShapeWidget>(widgets_).create(handle, {7, 38, width - 15, 10}, look::band, ShapeStyle::FilledRect);
    auto& band = owned<ShapeWidget>(widgets_);
    band.create(handle, {7, 6, width - 15, 40}, look::band, ShapeStyle::RoundRect, 5);
    owned<MarqueeLabel>(widgets_).create(band.handle(), {10, 10, width - 80, 25}, make_wide_text(title),
                                         LabelFrame::None, text_font(18, true, look::title), 0);
    auto& close = owned<PictureButton>(widgets_);
    close.create(handle, {width - 38, 15, 23, 23}, fetch_skin_resource("\\message\\close_01.png"),
                 fetch_skin_resource("\\message\\close_02.png"));
    close_on_click(close);
    if (on_ok_) {
        auto& ok = owned<SkinButton>(widgets_);
        ok.create(handle, ok_rect, make_wide_text("\xC8\xB7\xB6\xA8"), boxed(look::ok));  // "确定"
        react(ok, [this](NotifyCode code, int32_t) {
            if (code == NotifyCode::Click) press_ok();
        });
    }
    window_.set_hooks(std::nullopt, [this](int32_t, uint32_t message, uintptr_t wparam, intptr_t, intptr_t& result) {
        if (message != platform::WM_KEYDOWN || wparam != platform::VK_RETURN || !on_ok_) return 0;
        result = 0;
        press_ok();
        return 1;
    });
}

void StandInWindow::fill_lines(const std::vector<std::string>& lines) {
    if (window_.hwnd() == 0) return;
    for (int index = 0; index < static_cast<int>(lines.size()); ++index)
        line_labels_.push_back(&add_label(stand_in_line_rect(index), lines[static_cast<size_t>(index)]));
}

void StandInWindow::show() {
    if (window_.hwnd() == 0) return;
    window_.set_layered(true);
    window_.visible(true);
    window_.refresh_all();
    platform::raise_window(window_.hwnd());
}

void StandInWindow::react(Widget& widget, std::function<void(NotifyCode, int32_t)> reaction) {
    reactions_.emplace_back(widget.handle(), std::move(reaction));
    widget.set_event_callback([this](int32_t, Handle handle, NotifyCode code, int32_t value, int32_t, int32_t, int32_t,
                                     int32_t) { return on_event(handle, code, value); });
}

void StandInWindow::close_on_click(Widget& widget) {
    react(widget, [hwnd = window_.hwnd()](NotifyCode code, int32_t) {
        if (code == NotifyCode::Click) platform::post_message(hwnd, platform::WM_CLOSE, 0, 0);
    });
}

int32_t StandInWindow::on_event(Handle widget, NotifyCode code, int32_t value) {
    for (const auto& [handle, reaction] : reactions_)
        if (handle == widget) {
            reaction(code, value);
            break;
        }
    return 0;
}

MarqueeLabel& StandInWindow::add_label(const Rect& rect, const std::string& text, int32_t size, bool bold) {
    auto& label = owned<MarqueeLabel>(widgets_);
    label.create(window_.handle(), rect, make_wide_text(text), LabelFrame::None, text_font(size, bold), 30);
    return label;
}

void StandInWindow::add_options(const Rect& first, int32_t step_x, const std::vector<std::string>& captions,
                                int chosen, std::function<void(int)> pick) {
    auto group = std::make_shared<std::vector<ToggleButton*>>();
    auto shared_pick = std::make_shared<std::function<void(int)>>(std::move(pick));
    for (int index = 0; index < static_cast<int>(captions.size()); ++index) {
        auto& option = owned<ToggleButton>(widgets_);
        const Rect rect{first.x + index * step_x, first.y + (step_x == 0 ? index * (first.h + 4) : 0), first.w,
                        first.h};
        option.create(window_.handle(), rect, captions[static_cast<size_t>(index)], text_font(13, false),
                      index == chosen ? 1 : 0, option_off_colour, look::ok);
        group->push_back(&option);
        react(option, [group, shared_pick, index](NotifyCode code, int32_t) {
            if (code != NotifyCode::Click) return;
            for (size_t other = 0; other < group->size(); ++other)
                (*group)[other]->state(static_cast<int>(other) == index ? 1 : 0);
            (*shared_pick)(index);
        });
    }
}

void StandInWindow::add_slider(const Rect& rect, const std::string& caption, int32_t lowest, int32_t highest,
                               int32_t value, std::function<void(int32_t)> change) {
    const Handle handle = window_.handle();
    add_label({rect.x - 20, rect.y - 24, rect.w + 40, 20}, caption);
    MarqueeLabel& shown = add_label({rect.x - 20, rect.y + rect.h + 4, rect.w + 40, 20}, std::to_string(value));
    auto& slider = owned<ValueSlider>(widgets_);
    // The slider's minimum lies at the top: it holds the value mirrored, so
    // the largest value is at the top.
    slider.create(handle, rect,
                  {.end1 = static_cast<float>(lowest),
                   .end2 = static_cast<float>(highest),
                   .start = static_cast<float>(lowest + highest - value),
                   .live_notify = true,
                   .accent_colour = look::ok,
                   .track_colour = 0x40000000});
    slider.set_tag(make_wide_text(caption));
    react(slider, [&shown, lowest, highest, change = std::move(change)](NotifyCode code, int32_t position) {
        if (code != NotifyCode::ValueChanged) return;
        const int32_t now = lowest + highest - position;
        shown.set_text_ansi(std::to_string(now));
        change(now);
    });
}

void StandInWindow::add_link(const Rect& rect, const std::string& text, std::function<void()> follow) {
    auto& link = owned<MarqueeLabel>(widgets_);
    link.create(window_.handle(), rect, make_wide_text(text), LabelFrame::None,
                make_font_spec(FontStyleBit::LineCenter | FontStyleBit::Underline, std::nullopt, 13, look::ok), 30,
                true, false, true);
    react(link, [follow = std::move(follow)](NotifyCode code, int32_t) {
        if (code == NotifyCode::Click) follow();
    });
}

void StandInWindow::add_picture(const Rect& rect, std::string bytes) {
    owned<PictureButton>(widgets_).create(window_.handle(), rect, bytes);
}

ShapeWidget& StandInWindow::add_swatch(const Rect& rect, ARGB colour, const std::string& tag) {
    auto& swatch = owned<ShapeWidget>(widgets_);
    swatch.create(window_.handle(), rect, colour, ShapeStyle::FilledRect);
    swatch.set_tag(make_wide_text(tag));
    return swatch;
}

SkinButton& StandInWindow::add_button(const Rect& rect, const std::string& caption, ARGB colour,
                                      std::function<void()> press) {
    auto& button = owned<SkinButton>(widgets_);
    button.create(window_.handle(), rect, make_wide_text(caption), boxed(colour));
    react(button, [press = std::move(press)](NotifyCode code, int32_t) {
        if (code == NotifyCode::Click) press();
    });
    return button;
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

void StandInWindow::set_line_text(int index, const std::string& text) {
    if (index < 0 || static_cast<size_t>(index) >= line_labels_.size()) return;
    line_labels_[static_cast<size_t>(index)]->set_text(make_wide_text(text));
}

void StandInWindow::close() {
    if (window_.hwnd() != 0) window_.destroy();
}

void send_settings_change(int32_t main_window, int32_t code) {
    platform::send_message(main_window, settings_change_message, static_cast<uintptr_t>(code), 0);
}
