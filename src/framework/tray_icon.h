// The main window's icon in the notification area: tip, balloons, picture,
// and the mouse events the desktop reports for it.
//
// On Linux the icon is a StatusNotifierItem and balloons are desktop
// notifications, both over the session bus. Events are posted to the owner
// window as the tray callback message (wParam the icon id, lParam the event
// code); the window's procedure hands them to tray_window_proc, which calls
// the event procedure. Hosts coming and going change is_shown(); with no
// bus, no watcher or no host the icon is not shown and its tip and picture
// changes report false, balloons still go to a notification server, and
// nothing blocks.
// UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/desktop/dbus_menu.h"
#include "platform/desktop/desktop_bus.h"
#include "platform/desktop/icon_pixmap.h"

namespace platform {
class DesktopNotifications;
class StatusNotifierItem;
}  // namespace platform

constexpr uint32_t tray_callback_message = 11685;
constexpr int32_t tray_icon_id = 1;

// The code the event procedure receives: the mouse or balloon message of a
// callback, or one of the tray's own codes.
enum class TrayEvent : int32_t {
    LeftButtonDown = 513,
    LeftButtonUp = 514,
    RightButtonDown = 516,
    RightButtonUp = 517,
    MiddleButtonDown = 519,
    MiddleButtonUp = 520,
    MouseWheel = 522,
    BalloonHide = 1027,
    BalloonTimeout = 1028,
    BalloonUserClick = 1029,
    TaskbarCreated = 1120,  // a tray host (re)appeared; the icon is registered again by itself
    WindowDestroyed = 1130,
};

enum class BalloonIcon : int32_t { None = 0, Information = 1, Warning = 2, Error = 3 };

using TrayEventProc = std::function<void(TrayEvent event)>;

// How the tray reaches windows; the window system plugs itself in here.
struct TrayWindowLink {
    // Empty: every non-zero handle counts as a window.
    std::function<bool(int32_t window)> is_window;
    // Empty: the message goes straight to tray_window_proc.
    std::function<void(int32_t window, uint32_t message, int32_t wparam, int32_t lparam)> post_message;
    // Empty: the tray uses a fixed id of the registered range.
    std::function<uint32_t(std::string_view name)> register_message;
};

// The link to the running window system: its windows, its queue and its
// registered messages. The owner window's procedure must then hand every
// message to tray_window_proc first.
TrayWindowLink window_system_tray_link();

// What the tray keeps between calls; texts are GB18030 bytes, already cut.
struct TrayIconData {
    int32_t window = 0;
    uint32_t callback_message = tray_callback_message;
    platform::IconPixmap icon;
    std::string tip;
    std::string balloon_title;
    std::string balloon_text;
    BalloonIcon balloon_icon = BalloonIcon::None;
    int timeout_ms = 10000;
};

class TrayIcon {
public:
    static constexpr size_t tip_max_bytes = 127;
    static constexpr size_t balloon_title_max_bytes = 63;
    static constexpr size_t balloon_text_max_bytes = 255;

    // Without a bus the tray uses the process's session bus.
    TrayIcon();
    explicit TrayIcon(std::shared_ptr<platform::DesktopBus> bus);
    ~TrayIcon();
    // A copy has its own icon data and drives the same icon.
    TrayIcon(const TrayIcon&) = default;
    TrayIcon& operator=(const TrayIcon&) = default;

    // Once, right after construction: takes the "TaskbarCreated" message id.
    void init();
    void release();
    TrayIcon clone() const { return *this; }

    // Notification-area toolbars do not exist here: always 0.
    int32_t find_tray_toolbar() const { return 0; }
    int32_t find_overflow_toolbar() const { return 0; }

    // Empty icon bytes: the program icon. True when the icon went up on the
    // bus; is_shown() and the shown listener tell when a host shows it.
    bool add(int32_t window, std::string_view icon_bytes, std::string_view tip);
    bool remove();
    bool set_tip(std::string_view tip);
    // True when the notification server took the balloon, shown icon or not.
    bool show_balloon(std::string_view title, std::string_view text, BalloonIcon kind = BalloonIcon::None);
    bool set_icon(std::string_view icon_bytes);
    // The picture of entry `index` of icon-file bytes; empty when there is none.
    platform::IconPixmap icon_from_bytes(std::string_view bytes, int index, int& width, int& height) const;
    void attach_window(TrayEventProc event_proc = {});
    // Hosts drop icons of ended processes by themselves: nothing to sweep.
    void purge_dead_icons(bool use_overflow = false) const { (void)use_overflow; }

    // Hook for the owner window's procedure: a value when the message was the
    // tray's (the window returns it), nullopt when the window handles it.
    std::optional<int32_t> tray_window_proc(int32_t window, uint32_t message, int32_t wparam, int32_t lparam);

    bool is_shown() const;
    const TrayIconData& data() const { return data_; }
    uint32_t taskbar_created_message() const;
    // Where the pointer was at the last click the host reported (screen pixels).
    std::pair<int, int> last_event_position() const;

    // The menu hosts that draw menus themselves show on a right click, in
    // place of the event 517; give it before add, as hosts read it when the
    // icon registers. The listener hears the id of a clicked entry.
    void set_menu(std::vector<platform::MenuEntry> entries);
    const std::vector<platform::MenuEntry>& menu() const;
    void set_menu_listener(std::function<void(int32_t id)> listener);

    void set_window_link(TrayWindowLink link);
    // Called whenever the icon appears or disappears from the desktop.
    void set_shown_listener(std::function<void(bool shown)> listener);

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
    TrayIconData data_;
};

// The program's own icon, used when add gets no icon bytes: the 32 x 32
// picture of player.ico in the program folder, read at the first call, or a
// plain placeholder without that file. set_program_icon replaces it.
const platform::IconPixmap& program_icon();
void set_program_icon(platform::IconPixmap icon);
// The picture of player.ico in the program folder at `side` pixels; empty
// without the file or a picture of that size.
platform::IconPixmap program_icon_file_picture(int side);
