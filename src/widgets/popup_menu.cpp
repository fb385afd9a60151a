#include "widgets/popup_menu.h"

#include "platform/random.h"
#include "platform/window/window_system.h"

namespace {

constexpr ARGB item_rest_colour = 0x64FFFFFF;
constexpr ARGB menu_text_colour = 0xFE000000;
constexpr ColourValue menu_background = 0xECECEC;

ColourValue nonzero_colour_value(ARGB colour) {
    // 0 would mean "no colour".
    const ColourValue value = colour_value_of(colour);
    return value != 0 ? value : 0x01000000;
}

}  // namespace

PopupMenu::PopupMenu() = default;

PopupMenu::~PopupMenu() { release(); }

SkinButton* PopupMenu::button(int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(item_buttons_.size())) return nullptr;
    return &item_buttons_[static_cast<size_t>(n - 1)];
}

const SkinButton* PopupMenu::button(int32_t n) const {
    if (n < 1 || n > static_cast<int32_t>(item_buttons_.size())) return nullptr;
    return &item_buttons_[static_cast<size_t>(n - 1)];
}

// A closed menu keeps no pictures: the program's menus are closed nearly
// all the time, and their item buttons' pictures would add up to a megabyte.
void PopupMenu::hide() {
    hide_all();
    window_.visible(false);
    set_window_aside(window_);
}

void PopupMenu::hide_all() {
    for (const MenuWindowRecord& record : windows_) platform::show_window(record.hwnd, platform::SW_HIDE);
}

void PopupMenu::set_window_hook(MessageHook hook) { window_.set_hooks(std::nullopt, std::move(hook)); }

bool PopupMenu::create() {
    if (window_.hwnd() != 0) return false;
    SkinWindowOptions options;
    options.rect = Rect{0, 0, kMenuWidth, 30};
    options.style = 16;
    options.background_colour = menu_background;
    options.hide_title = true;
    options.frame = 1;
    options.caption_drag = 0;
    options.class_name = "QK.Menu.Window";
    options.popup = true;
    if (!window_.create(options)) return false;
    window_.set_layered(true);
    window_.refresh_all();
    set_window_aside(window_);
    items_.clear();
    windows_.push_back({static_cast<int32_t>(windows_.size()) + 1, window_.hwnd()});
    window_index_ = static_cast<int32_t>(windows_.size());
    return true;
}

bool PopupMenu::add_item(std::string_view text, std::optional<ARGB> text_colour, std::string_view icon,
                         std::optional<int32_t> style) {
    if (window_.hwnd() == 0 || item_count() >= kMenuMaxItems) return false;
    const MenuItem item{style.value_or(MenuItemStyle::Normal), next_menu_item_rect(item_rects(), style)};
    items_.push_back(item);
    // Every item hovers in a tint of its own.
    const ARGB hover = pack_argb(100, platform::random_int(10, 200), platform::random_int(10, 200),
                                 platform::random_int(10, 200));
    SkinButtonLook look;
    look.font = make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineCenter | FontStyleBit::Shadow, std::nullopt,
                               std::nullopt, text_colour.value_or(menu_text_colour));
    look.style = item.style;
    look.base_colour = item_rest_colour;
    look.hover_colour = hover;
    look.first_picture = std::string(icon);
    const Rect place{7, static_cast<int32_t>(item.rect.y), 163, static_cast<int32_t>(item.rect.h)};
    if (item_buttons_.size() < items_.size()) item_buttons_.emplace_back();
    button(item_count())->create(window_.handle(), place, make_wide_text(text), look);
    layout();
    if (!window_.visible()) set_window_aside(window_);
    return true;
}

std::vector<RectF> PopupMenu::item_rects() const {
    std::vector<RectF> rects;
    for (const MenuItem& item : items_) rects.push_back(item.rect);
    return rects;
}

int32_t PopupMenu::layout() {
    if (!items_.empty()) width_ = static_cast<int32_t>(items_.back().rect.w);
    height_ = ::menu_height(item_rects());
    return item_count();
}

void PopupMenu::set_colours(std::optional<ARGB> background, std::optional<ARGB> colour1,
                            std::optional<ARGB> colour2) {
    if (background) window_.background_colour(nonzero_colour_value(*background));
    if (!colour1 && !colour2) return;
    for (SkinButton& b : item_buttons_) b.set_colours(colour1.value_or(0), colour2.value_or(0));
}

void PopupMenu::popup() {
    const platform::ScreenPoint pointer = platform::cursor_pos();
    const platform::PixelRect screen = platform::screen_bounds();
    const Point at = menu_position({pointer.x, pointer.y}, width_, height_, {screen.x, screen.y, screen.w, screen.h});
    window_.move_resize(at.x, at.y, std::nullopt, height_);
    window_.take_buffers_back();  // a change of size made them already
    window_.topmost(true);
    window_.visible(true);
    // A layered window shows what it presents; present the items now.
    window_.redraw();
}

void PopupMenu::set_item_handler(EventCallback handler) {
    for (SkinButton& b : item_buttons_) {
        if (b.style() != MenuItemStyle::Label) b.set_event_callback(handler);
    }
}

Handle PopupMenu::item_handle(int32_t n) const {
    const SkinButton* b = button(n);
    return b ? b->handle() : 0;
}

int32_t PopupMenu::item_style(int32_t n) {
    SkinButton* b = button(n);
    return b && b->handle() != 0 ? b->style() : 0;
}

void PopupMenu::set_item_label(int32_t n, int32_t flag) {
    if (SkinButton* b = button(n)) b->style(flag == 1 ? MenuItemStyle::Label : MenuItemStyle::Normal);
}

std::string PopupMenu::item_text(int32_t n) const {
    const SkinButton* b = button(n);
    return b ? b->text_ansi() : std::string();
}

void PopupMenu::set_item_text(int32_t n, const WideText& text) {
    if (SkinButton* b = button(n)) {
        b->set_text(text);
        b->invalidate();
    }
}

void PopupMenu::set_item_icon(int32_t n, std::string_view icon) {
    if (SkinButton* b = button(n)) b->set_images(icon, {});
}

void PopupMenu::on_destroy() {
    for (SkinButton& b : item_buttons_) b.destroy();
    window_.destroy();
    windows_.clear();
    items_.clear();
    width_ = height_ = window_index_ = 0;
}
