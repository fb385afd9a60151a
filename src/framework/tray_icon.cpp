#include "framework/tray_icon.h"

#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/icon_file.h"
#include "platform/desktop/status_notifier_item.h"
#include "platform/window/window_system.h"

namespace {

constexpr uint32_t window_destroy_message = 2;
// The top of the registered range, far from the ids the window system hands
// out from 0xC000 up, for when no window system is plugged in.
constexpr uint32_t default_taskbar_created_message = 0xFFFF;

std::string cut(std::string_view text, size_t max_bytes) {
    return std::string(platform::cut_at_char_boundary(text, max_bytes));
}

const char* themed_icon(BalloonIcon kind) {
    switch (kind) {
    case BalloonIcon::Information: return "dialog-information";
    case BalloonIcon::Warning: return "dialog-warning";
    case BalloonIcon::Error: return "dialog-error";
    case BalloonIcon::None: break;
    }
    return "";
}

// The mouse messages a click of each kind makes on the system the program
// was written for: button down, then button up.
std::pair<TrayEvent, TrayEvent> click_events(platform::ItemAction action) {
    switch (action) {
    case platform::ItemAction::ContextMenu: return {TrayEvent::RightButtonDown, TrayEvent::RightButtonUp};
    case platform::ItemAction::SecondaryActivate: return {TrayEvent::MiddleButtonDown, TrayEvent::MiddleButtonUp};
    case platform::ItemAction::Activate:
    case platform::ItemAction::Scroll: break;
    }
    return {TrayEvent::LeftButtonDown, TrayEvent::LeftButtonUp};
}

platform::IconPixmap placeholder_icon() {
    // A filled disc: visible on light and dark panels alike.
    constexpr int side = 32;
    platform::IconPixmap icon{side, side, std::vector<uint32_t>(side * side, 0)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int dx = 2 * x + 1 - side, dy = 2 * y + 1 - side;
            if (dx * dx + dy * dy <= (side - 2) * (side - 2)) icon.argb[y * side + x] = 0xFF2F80D0;
        }
    return icon;
}

// The program's own icon file, drawn with the default skin, at the size a
// tray shows.
platform::IconPixmap load_program_icon() {
    platform::IconPixmap icon = program_icon_file_picture(32);
    return icon.empty() ? placeholder_icon() : icon;
}

platform::IconPixmap& program_icon_slot() {
    static platform::IconPixmap icon = load_program_icon();
    return icon;
}

}  // namespace

TrayWindowLink window_system_tray_link() {
    TrayWindowLink link;
    link.is_window = [](int32_t window) { return platform::is_window(window); };
    link.post_message = [](int32_t window, uint32_t message, int32_t wparam, int32_t lparam) {
        platform::post_message(window, message, static_cast<uint32_t>(wparam), lparam);
    };
    link.register_message = [](std::string_view name) { return platform::register_message(name); };
    return link;
}

const platform::IconPixmap& program_icon() { return program_icon_slot(); }

platform::IconPixmap program_icon_file_picture(int side) {
    const auto bytes = platform::read_file(platform::program_folder() / "player.ico", 4 << 20);
    return bytes ? platform::icon_of_side(*bytes, side) : platform::IconPixmap{};
}

void set_program_icon(platform::IconPixmap icon) {
    if (!icon.empty()) program_icon_slot() = std::move(icon);
}

// What the owner window and the desktop objects share: every copy of a tray
// icon drives the same desktop icon and routes through the same window.
struct TrayIcon::Shared {
    std::shared_ptr<platform::DesktopBus> bus;
    bool use_session_bus = false;
    std::unique_ptr<platform::StatusNotifierItem> item;
    std::unique_ptr<platform::DesktopNotifications> notifications;
    TrayWindowLink link;
    std::function<void(bool)> shown_listener;
    std::vector<platform::MenuEntry> menu;  // also while there is no item yet
    std::function<void(int32_t)> menu_listener;
    uint32_t taskbar_created_message = 0;
    int32_t window = 0;  // the owner given to add: where events are posted
    // What attach_window set on the owner window.
    int32_t attached_window = 0;
    TrayEventProc event_proc;
    uint32_t balloon_id = 0;
    std::pair<int, int> last_position{0, 0};

    bool is_window(int32_t handle) const { return link.is_window ? link.is_window(handle) : handle != 0; }

    bool connect() {
        if (!bus && use_session_bus) bus = platform::session_bus();
        if (!bus || !bus->is_open()) return false;
        if (item) return true;
        item = std::make_unique<platform::StatusNotifierItem>(bus, platform::desktop_app_id);
        item->on_request = [this](const platform::ItemRequest& request) { on_request(request); };
        item->on_shown_changed = [this](bool shown) {
            auto listener = shown_listener;
            if (listener) listener(shown);
        };
        item->menu().set_entries(menu);
        item->menu().on_clicked = [this](int32_t id) {
            auto listener = menu_listener;
            if (listener) listener(id);
        };
        item->on_watcher_appeared = [this] {
            if (taskbar_created_message != 0) post(taskbar_created_message, 0, 0);
        };
        notifications = std::make_unique<platform::DesktopNotifications>(bus);
        notifications->on_clicked = [this](uint32_t id) {
            if (id == balloon_id) post_event(TrayEvent::BalloonUserClick);
        };
        notifications->on_closed = [this](uint32_t id, platform::NotificationEnd end) {
            if (id != balloon_id) return;
            balloon_id = 0;
            bool timed_out = end == platform::NotificationEnd::Expired || end == platform::NotificationEnd::Dismissed;
            post_event(timed_out ? TrayEvent::BalloonTimeout : TrayEvent::BalloonHide);
        };
        return true;
    }

    void on_request(const platform::ItemRequest& request) {
        last_position = {request.x, request.y};
        if (request.action == platform::ItemAction::Scroll) {
            post_event(TrayEvent::MouseWheel);
            return;
        }
        auto [down, up] = click_events(request.action);
        post_event(down);
        post_event(up);
    }

    void post_event(TrayEvent event) { post(tray_callback_message, tray_icon_id, static_cast<int32_t>(event)); }

    void post(uint32_t message, int32_t wparam, int32_t lparam) {
        if (window == 0) return;
        if (link.post_message)
            link.post_message(window, message, wparam, lparam);
        else
            route(window, message, wparam, lparam);
    }

    std::optional<int32_t> route(int32_t target, uint32_t message, int32_t, int32_t lparam) {
        if (target == 0 || target != attached_window) return std::nullopt;
        const bool for_the_icon =
            message == tray_callback_message || (message == taskbar_created_message && message != 0);
        // Every message of the window passes here: only the icon's own are worth a copy of the procedure.
        if (!for_the_icon && message != window_destroy_message) return std::nullopt;
        // A copy: the procedure may remove the icon, which forgets it.
        TrayEventProc proc = event_proc;
        if (for_the_icon) {
            if (!proc) return std::nullopt;
            proc(message == tray_callback_message ? static_cast<TrayEvent>(lparam) : TrayEvent::TaskbarCreated);
            return 0;
        }
        if (proc) proc(TrayEvent::WindowDestroyed);
        return std::nullopt;
    }
};

TrayIcon::TrayIcon() : shared_(std::make_shared<Shared>()) { shared_->use_session_bus = true; }

TrayIcon::TrayIcon(std::shared_ptr<platform::DesktopBus> bus) : shared_(std::make_shared<Shared>()) {
    shared_->bus = std::move(bus);
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::init() {
    shared_->taskbar_created_message = shared_->link.register_message
                                           ? shared_->link.register_message("TaskbarCreated")
                                           : default_taskbar_created_message;
}

void TrayIcon::release() {
    remove();
    data_ = TrayIconData{};
}

bool TrayIcon::add(int32_t window, std::string_view icon_bytes, std::string_view tip) {
    if (!shared_->is_window(window)) return false;
    data_.window = window;
    shared_->window = window;
    int width = 0, height = 0;
    data_.icon = icon_bytes.empty() ? program_icon() : icon_from_bytes(icon_bytes, 0, width, height);
    data_.callback_message = tray_callback_message;
    data_.timeout_ms = 10000;
    data_.tip = cut(tip, tip_max_bytes);
    if (!shared_->connect()) return false;
    return shared_->item->show(platform::gb18030_to_utf8(data_.tip), data_.icon);
}

bool TrayIcon::remove() {
    bool added = shared_->window != 0;
    shared_->attached_window = 0;
    shared_->event_proc = {};
    shared_->window = 0;
    data_.window = 0;
    data_.balloon_title.clear();
    data_.balloon_text.clear();
    if (shared_->notifications) shared_->notifications->close(shared_->balloon_id);
    shared_->balloon_id = 0;
    return added && shared_->item && shared_->item->hide();
}

bool TrayIcon::set_tip(std::string_view tip) {
    data_.tip = cut(tip, tip_max_bytes);
    if (shared_->window == 0 || !shared_->item) return false;
    return shared_->item->set_title(platform::gb18030_to_utf8(data_.tip));
}

bool TrayIcon::show_balloon(std::string_view title, std::string_view text, BalloonIcon kind) {
    data_.balloon_title = cut(title, balloon_title_max_bytes);
    data_.balloon_text = cut(text, balloon_text_max_bytes);
    data_.balloon_icon = kind;
    if (shared_->window == 0 || !shared_->connect()) return false;
    platform::NotificationRequest request;
    request.app_name = platform::desktop_app_id;
    request.icon_name = themed_icon(kind);
    request.summary = platform::gb18030_to_utf8(data_.balloon_title);
    request.body = platform::gb18030_to_utf8(data_.balloon_text);
    // Like a balloon, a new message takes the place of the one still showing.
    request.replaces_id = shared_->balloon_id;
    request.timeout_ms = data_.timeout_ms;
    uint32_t id = shared_->notifications->notify(request);
    if (id != 0) shared_->balloon_id = id;
    return id != 0;
}

bool TrayIcon::set_icon(std::string_view icon_bytes) {
    int width = 0, height = 0;
    platform::IconPixmap icon = icon_from_bytes(icon_bytes, 0, width, height);
    if (icon.empty()) return false;
    data_.icon = std::move(icon);
    if (shared_->window == 0 || !shared_->item) return false;
    return shared_->item->set_icon(data_.icon);
}

platform::IconPixmap TrayIcon::icon_from_bytes(std::string_view bytes, int index, int& width, int& height) const {
    platform::IconEntry entry;
    width = height = 0;
    if (!platform::read_icon_entry(bytes, index, entry)) return {};
    width = entry.width_byte;
    height = entry.height_byte;
    return platform::decode_icon_image(bytes, entry);
}

void TrayIcon::attach_window(TrayEventProc event_proc) {
    int32_t window = data_.window;
    if (window == 0 || !shared_->is_window(window)) return;
    shared_->attached_window = window;
    if (event_proc) shared_->event_proc = std::move(event_proc);
}

std::optional<int32_t> TrayIcon::tray_window_proc(int32_t window, uint32_t message, int32_t wparam, int32_t lparam) {
    return shared_->route(window, message, wparam, lparam);
}

bool TrayIcon::is_shown() const { return shared_->window != 0 && shared_->item && shared_->item->is_shown(); }

uint32_t TrayIcon::taskbar_created_message() const { return shared_->taskbar_created_message; }

std::pair<int, int> TrayIcon::last_event_position() const { return shared_->last_position; }

void TrayIcon::set_menu(std::vector<platform::MenuEntry> entries) {
    shared_->menu = std::move(entries);
    if (shared_->item) shared_->item->menu().set_entries(shared_->menu);
}

const std::vector<platform::MenuEntry>& TrayIcon::menu() const { return shared_->menu; }

void TrayIcon::set_menu_listener(std::function<void(int32_t id)> listener) {
    shared_->menu_listener = std::move(listener);
}

void TrayIcon::set_window_link(TrayWindowLink link) { shared_->link = std::move(link); }

void TrayIcon::set_shown_listener(std::function<void(bool shown)> listener) {
    shared_->shown_listener = std::move(listener);
}
