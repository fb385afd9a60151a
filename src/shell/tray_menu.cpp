#include "shell/tray_menu.h"

#include "framework/skin_resources.h"
#include "library/app_info.h"
#include "platform/code_page.h"
#include "platform/window/window_system.h"
#include "widgets/popup_menu_layout.h"

#include <algorithm>

namespace {

struct FixedItem {
    const char* text;  // UTF-8
    const char* icon;
};
constexpr FixedItem fixed_items[] = {
    {"开启桌面歌词", "\\menu\\lrc.png"}, {"锁定桌面歌词", "\\menu\\Lock.png"}, {nullptr, nullptr},
    {"选项设置", "\\menu\\Settings.png"}, {nullptr, nullptr},               {"关于软件", "\\menu\\Update.png"},
    {"退出", "\\menu\\Exit.png"},
};

struct ButtonPictures {
    const char* normal;
    const char* hover;
};
constexpr ButtonPictures button_pictures[] = {
    {"\\menu\\Back_normal.png", "\\menu\\Back_hover.png"},
    {"\\menu\\Play_normal.png", "\\menu\\Play_hover.png"},
    {"\\menu\\Forward_normal.png", "\\menu\\Forward_hover.png"},
};
constexpr ButtonPictures pause_pictures = {"\\menu\\Pause_normal.png", "\\menu\\Pause_hover.png"};

// The top row's pictures as words, for menus that show text.
constexpr const char* button_labels[] = {"上一首", "播放", "下一首"};
constexpr const char* pause_label = "暂停";

constexpr ColourValue red = 0x0000FF;

}  // namespace

Point tray_panel_position(Point pointer, int32_t menu_width, int32_t items_height, const Rect& display) {
    return menu_position(pointer, menu_width, items_height + TrayMenu::top_height, display);
}

TrayMenu::TrayMenu() : items_(std::make_unique<std::array<SkinButton, max_items>>()) {}

TrayMenu::~TrayMenu() { release(); }

SkinButton* TrayMenu::button(int32_t n) const {
    if (n < 1 || n > item_count()) return nullptr;
    return &(*items_)[static_cast<size_t>(n - 1)];
}

const SkinButton* TrayMenu::item_button(int32_t n) const { return button(n); }

bool TrayMenu::create() {
    if (window_.hwnd() != 0) return false;
    on_destroy();  // what a window system that went away left behind
    SkinWindowOptions options;
    options.rect = Rect{0, 0, 110, 100};
    options.style = 16;
    options.background_colour = white_colour_value;
    options.hide_title = true;
    options.frame = 1;
    options.caption_drag = 0;
    options.popup = true;
    if (!window_.create(options)) return false;
    window_.theme_colour(0);
    window_.set_layered(true);
    window_.refresh_all();
    for (const FixedItem& item : fixed_items) {
        if (item.text)
            add_item(platform::utf8_to_gb18030(item.text), fetch_skin_resource(item.icon));
        else
            add_item({}, {}, MenuItemStyle::Separator);
    }
    build_button_row();
    set_window_aside(window_);  // made closed: it keeps no pictures until it opens
    return true;
}

void TrayMenu::set_window_hook(MessageHook hook) { window_.set_hooks(std::nullopt, std::move(hook)); }

void TrayMenu::set_caption(std::string_view text) { caption_.set_text(make_wide_text(text)); }

bool TrayMenu::add_item(std::string_view text, std::string_view icon, std::optional<int32_t> style) {
    if (window_.hwnd() == 0 || item_count() >= max_items) return false;
    TrayItemRecord record{style.value_or(MenuItemStyle::Normal), {}};
    record.rect = Rect{0, 0, item_width, record.style == MenuItemStyle::Separator ? 3 : 30};
    records_.push_back(record);
    SkinButtonLook look;
    look.font = make_font_spec(FontStyleBit::Shadow | FontStyleBit::LineCenter | FontStyleBit::AlignNear,
                               std::nullopt, std::nullopt, make_argb(0, 254));
    look.style = record.style;
    look.base_colour = make_argb(white_colour_value, 100);
    look.hover_colour = make_argb(red, 100);
    look.first_picture = std::string(icon);
    // Placed by layout_items.
    button(item_count())->create(window_.handle(), Rect{0, 0, record.rect.w, record.rect.h}, make_wide_text(text),
                                 look);
    return true;
}

void TrayMenu::build_button_row() {
    caption_.create(window_.handle(), Rect{5, 65, 195, 35}, make_wide_text(app_info.title), LabelFrame::None,
                    make_font_spec(FontStyleBit::AlignCenter, std::nullopt, 14, make_argb(0)), 0);
    const int32_t xs[] = {35, 85, 135};
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i].create(window_.handle(), Rect{xs[i], 15, 32, 32}, fetch_skin_resource(button_pictures[i].normal),
                           fetch_skin_resource(button_pictures[i].hover));
    }
    layout_items();
}

Handle TrayMenu::button_handle(int32_t n) const {
    if (n < 1 || n > static_cast<int32_t>(buttons_.size())) return 0;
    return buttons_[static_cast<size_t>(n - 1)].handle();
}

void TrayMenu::set_play_state(int32_t state) {
    play_state_ = state == 1 ? 1 : 0;
    const ButtonPictures& pictures = play_state_ == 1 ? pause_pictures : button_pictures[1];
    buttons_[1].set_images(fetch_skin_resource(pictures.normal), fetch_skin_resource(pictures.hover));
    if (change_listener_) change_listener_();
}

void TrayMenu::layout_items() {
    menu_width_ = 0;
    for (const TrayItemRecord& record : records_) menu_width_ = std::max(menu_width_, record.rect.w);
    items_height_ = 0;
    for (int32_t n = 1; n <= item_count(); ++n) {
        TrayItemRecord& record = records_[static_cast<size_t>(n - 1)];
        record.rect.w = menu_width_;
        button(n)->move_resize(5, top_height + 10 + items_height_, menu_width_ - 12, record.rect.h);
        items_height_ += record.rect.h;
    }
}

void TrayMenu::popup_at_cursor() {
    const platform::ScreenPoint pointer = platform::cursor_pos();
    const platform::PixelRect screen = platform::screen_bounds();
    const Point at =
        tray_panel_position({pointer.x, pointer.y}, menu_width_, items_height_, {screen.x, screen.y, screen.w, screen.h});
    window_.move_resize(at.x, at.y, menu_width_, panel_height());
    window_.take_buffers_back();  // a change of size made them already
    window_.topmost(true);
    window_.visible(true);
    window_.redraw();
    // Focused, so a click elsewhere takes the focus away and closes it.
    platform::raise_window(window_.hwnd());
}

void TrayMenu::hide() {
    window_.visible(false);
    set_window_aside(window_);
}

void TrayMenu::set_item_handler(EventCallback handler) {
    for (int32_t n = 1; n <= item_count(); ++n) button(n)->set_event_callback(handler);
    for (PictureButton& b : buttons_) b.set_event_callback(handler);
}

Handle TrayMenu::item_handle(int32_t n) const {
    const SkinButton* b = button(n);
    return b ? b->handle() : 0;
}

void TrayMenu::set_item_text(int32_t n, std::string_view text) {
    if (SkinButton* b = button(n)) b->set_text_ansi(text);
    if (change_listener_) change_listener_();
}

std::vector<platform::MenuEntry> TrayMenu::menu_entries() const {
    std::vector<platform::MenuEntry> entries;
    for (const TrayMenuButton b : {TrayMenuButton::Previous, TrayMenuButton::PlayPause, TrayMenuButton::Next}) {
        const bool pause = b == TrayMenuButton::PlayPause && play_state_ == 1;
        entries.push_back({.id = tray_button_entry_id(b),
                           .label = pause ? pause_label : button_labels[static_cast<size_t>(b) - 1]});
    }
    entries.push_back({.id = tray_row_separator_id, .separator = true});
    for (int32_t n = 1; n <= item_count(); ++n) {
        if (records_[static_cast<size_t>(n - 1)].style == MenuItemStyle::Separator)
            entries.push_back({.id = n, .separator = true});
        else
            entries.push_back({.id = n, .label = platform::gb18030_to_utf8(button(n)->text_ansi())});
    }
    return entries;
}

void TrayMenu::on_destroy() {
    for (SkinButton& b : *items_) b.destroy();
    caption_.destroy();
    for (PictureButton& b : buttons_) b.destroy();
    window_.destroy();
    records_.clear();
    menu_width_ = items_height_ = 0;
    change_listener_ = {};
}
