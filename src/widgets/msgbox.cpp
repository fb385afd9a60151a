#include "widgets/msgbox.h"

#include <string>

#include "framework/skin_resources.h"
#include "framework/text_style.h"
#include "platform/window/window_system.h"

std::unique_ptr<MessageBoxParts> message_box;
int32_t message_box_open = 0;
int32_t message_box_result = 0;

namespace {

constexpr int32_t hotkey_id = 1024;
constexpr ARGB band_colour = message_box_colours::band;
constexpr ARGB message_colour = 0xFF606060;

std::function<void(int32_t)>& beep_sound() {
    static std::function<void(int32_t)> beep;
    return beep;
}

// Stores the answer and closes the box; the close ends the nested loop.
void answer(int32_t result) {
    if (!message_box) return;
    message_box->window.disabled(false);
    message_box_result = result;
    message_box_open = 0;
    platform::send_message(message_box->window.hwnd(), platform::WM_CLOSE);
}

void build_box(MessageBoxParts& box, std::string_view title, std::string_view message, int32_t icon,
               int32_t buttons) {
    const Handle window = box.window.handle();
    box.lines[0].create(window, {7, 38, 363, 10}, band_colour, ShapeStyle::FilledRect);
    box.lines[1].create(window, {7, 6, 363, 40}, band_colour, ShapeStyle::RoundRect, 5);

    PictureButton& close = box.image_buttons[0];
    close.create(window, {340, 15, 23, 23}, fetch_skin_resource("\\message\\close_01.png"),
                 fetch_skin_resource("\\message\\close_02.png"));
    close.set_event_callback(on_message_box_button);

    box.labels[0].create(box.lines[1].handle(), {10, 10, 300, 25}, make_wide_text(title), LabelFrame::None,
                         make_font_spec(FontStyleBit::Bold | FontStyleBit::LineCenter, std::nullopt, 18, message_box_colours::title),
                         0);
    box.labels[1].create(window, {70, 50, 300, 80}, make_wide_text(message), LabelFrame::None,
                         make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignCenter | FontStyleBit::LineCenter,
                                        std::nullopt, 13, message_colour),
                         0);

    box.buttons[0].create(window, {260, 140, 100, 30}, WideText::from_utf16(u"确定(Enter)"),
                          {.style = SkinButtonStyle::Boxed,
                           .base_colour = message_box_colours::ok,
                           .selected_colour = 0xFF808000,
                           .hover_colour = 0xFF800000});
    if (buttons == 2)
        box.buttons[1].create(window, {150, 140, 100, 30}, WideText::from_utf16(u"取消(Esc)"),
                              {.style = SkinButtonStyle::Boxed, .base_colour = message_box_colours::cancel});

    const std::string icon_name = "\\win\\" + std::to_string(icon) + ".png";
    box.icon.create(window, {20, 70, 40, 40}, decode_image(fetch_skin_resource(icon_name)));

    for (SkinButton& button : box.buttons) button.set_event_callback(on_message_box_button);
}

}  // namespace

int32_t show_message_box(std::string_view title, std::string_view message, int32_t icon, int32_t buttons) {
    if (icon == 0) icon = message_box_icon_asterisk;
    if (buttons == 0) buttons = 1;
    if (message_box_open == 0) {
        run_message_box(title, message, icon, buttons);
        return message_box_result;
    }
    message_box->window.disabled(false);
    message_box_open = 0;
    platform::send_message(message_box->window.hwnd(), platform::WM_CLOSE);
    return MessageBoxNone;
}

void run_message_box(std::string_view title, std::string_view message, int32_t icon, int32_t buttons) {
    // A box that closes without an answer must not confirm anything.
    message_box_result = MessageBoxCancel;
    message_box = std::make_unique<MessageBoxParts>();
    MessageBoxParts& box = *message_box;
    SkinWindowOptions options;
    options.title = make_wide_text(title);
    options.rect = Rect{0, 0, 378, 186};
    options.style = 33;
    options.picture_bytes = fetch_skin_resource("\\message\\back.png");
    options.background_style = 2;
    options.hide_title = true;
    options.frame = 1;
    options.caption_reserve = 50;
    if (!box.window.create(options)) return;
    message_box_open = 1;
    build_box(box, title, message, icon, buttons);

    box.window.topmost(true);
    if (beep_sound()) beep_sound()(icon);
    box.window.set_hooks(std::nullopt, on_message_box_message);
    box.window.topmost(true);
    box.window.set_layered(true);
    box.window.visible(true);
    box.window.refresh_all();

    const int32_t hwnd = box.window.hwnd();
    platform::run_until([hwnd] { return !platform::is_window(hwnd); });
}

bool register_hotkey(int32_t window, int32_t id, uint32_t key, uint32_t modifiers) {
    return platform::register_hot_key(window, id, modifiers, key);
}

int32_t hotkey_code_of(intptr_t lparam) { return static_cast<int32_t>(lparam / 65536); }

int32_t on_message_box_button(int32_t, Handle widget, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
    if (code != NotifyCode::Click || !message_box) return 0;
    const MessageBoxParts& box = *message_box;
    if (widget == box.image_buttons[0].handle() || widget == box.buttons[0].handle()) {
        answer(MessageBoxOk);
    } else if (widget == box.buttons[1].handle()) {
        answer(MessageBoxCancel);
    }
    return 0;
}

int32_t on_message_box_message(int32_t, uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t& result) {
    result = 0;
    if (message == platform::WM_CLOSE) {
        message_box->window.disabled(false);
        message_box_open = 0;
        return 0;  // the window goes on to close as every skin window does
    }
    int32_t key = 0;
    if (message == platform::WM_KEYDOWN) {
        key = static_cast<int32_t>(wparam);
    } else if (message == platform::WM_HOTKEY && wparam == hotkey_id) {
        key = hotkey_code_of(lparam);
    } else {
        return 0;
    }
    if (key == platform::VK_RETURN) {
        answer(MessageBoxOk);
        return 1;
    }
    if (key == platform::VK_ESCAPE) {
        answer(MessageBoxCancel);
        return 1;
    }
    return message == platform::WM_HOTKEY ? 1 : 0;
}

void set_message_beep(std::function<void(int32_t icon)> beep) { beep_sound() = std::move(beep); }
