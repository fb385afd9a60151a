// Test doubles for the desktop side of the session bus.
//
// PrivateBus starts a dbus-daemon of its own (killed by pid at the end).
// FakeDesktop plays, on its own thread and connections, what a desktop
// session runs: a StatusNotifierWatcher (with or without a host; one that
// refuses registrations for a while or never answers), a
// notification server, a host that clicks items and reads their properties,
// and a dock that listens to launcher-entry updates. The host also reads an
// item's exported menu (com.canonical.dbusmenu) and clicks its entries. Also helpers that serve
// a connection by hand or run the window system's loop with a deadline. Header-only, shared by
// the platform and framework tests.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/desktop_bus.h"
#include "platform/window/window_system.h"

extern char** environ;

namespace fake_desktop {

class PrivateBus {
public:
    PrivateBus() {
        char pattern[] = "/tmp/player-bus-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        std::ofstream(dir_ + "/bus.conf") << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                              "<busconfig><type>session</type>"
                                              "<listen>unix:path=" << dir_ << "/bus</listen>"
                                              "<auth>EXTERNAL</auth>"
                                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return;
        fcntl(pipe_fds[0], F_SETFD, FD_CLOEXEC);
        std::string config = "--config-file=" + dir_ + "/bus.conf";
        std::string print = "--print-address=" + std::to_string(pipe_fds[1]);
        char* argv[] = {const_cast<char*>("dbus-daemon"), config.data(), const_cast<char*>("--nofork"), print.data(),
                        nullptr};
        // The daemon's complaints (it cannot raise its file limit) are noise here.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_fds[1]);
        std::string line;
        pollfd readable{pipe_fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ != 0 && poll(&readable, 1, 5000) > 0 && read(pipe_fds[0], &c, 1) == 1 && c != '\n') line += c;
        close(pipe_fds[0]);
        address_ = line;
    }
    ~PrivateBus() {
        stop();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    void stop() {
        if (pid_ == 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = 0;
    std::string dir_;
    std::string address_;
};

// Serves `bus` (as the UI loop would) until `done` holds or `seconds` pass.
inline bool pump_until(platform::DesktopBus* bus, const std::function<bool()>& done, int seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (bus) bus->process();
        if (done()) return true;
        if (bus) {
            pollfd watched{bus->fd(), bus->poll_events(), 0};
            poll(&watched, 1, 5);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return done();
}

// Runs the window loop until `done` holds; a watchdog ends it after `seconds`
// (a quit would pass this nested level by: the watchdog wakes it instead).
// The watchdog also wakes the loop every few milliseconds, so that `done`
// may look at what other threads do without a message to the loop.
inline bool run_window_loop_until(const std::function<bool()>& done, int seconds = 20) {
    std::mutex mutex;
    std::condition_variable finished;
    bool over = false;
    std::atomic<bool> expired{false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(10), [&] { return over; })) {
            if (std::chrono::steady_clock::now() >= deadline) expired = true;
            platform::post_to_ui([] {});
            if (expired) return;
        }
    });
    platform::run_until([&] { return expired || done(); });
    {
        std::lock_guard lock(mutex);
        over = true;
    }
    finished.notify_all();
    watchdog.join();
    return done();
}

struct Notification {
    std::string app_name;
    uint32_t replaces_id = 0;
    std::string icon;
    std::string summary;
    std::string body;
    int timeout_ms = 0;
};

struct LauncherUpdate {
    std::string app_uri;
    double progress = -1;
    int progress_visible = -1;
    int urgent = -1;
};

struct ItemProperties {
    bool read = false;
    std::string id, title, status, tooltip_title, menu;
    int icon_width = 0, icon_height = 0;
    std::vector<uint8_t> icon_bytes;
};

struct MenuItem {
    int id = 0;
    std::string label{}, type{}, children_display{};
    int enabled = -1, visible = -1;  // -1: not sent
    bool operator==(const MenuItem&) const = default;
};

// The exported menu as the host last read it (GetLayout of the root, all depths).
struct MenuLayout {
    bool read = false;
    uint32_t revision = 0;
    std::string children_display;  // the root's
    std::vector<MenuItem> items;
};

struct Observed {
    std::vector<std::string> registered_items;  // service names, in order of registration
    int refused_registrations = 0;
    int unanswered_registrations = 0;
    std::vector<Notification> notifications;
    std::vector<uint32_t> closed_by_call;
    std::vector<LauncherUpdate> launcher_updates;
    ItemProperties item;
    MenuLayout menu;
    std::vector<uint32_t> layout_updates;  // the revisions LayoutUpdated announced
};

// How the watcher takes an item's registration.
struct WatcherBehaviour {
    bool answers = true;  // false: it takes the call and never answers, as a hung watcher
    int refusals = 0;     // it answers this many registrations with an error first
};

struct DesktopOptions {
    bool watcher = true;
    WatcherBehaviour watcher_behaviour{};
    bool host = true;
    bool notifications = true;
    bool click_while_notifying = false;  // the server reports a click before it answers Notify
};

class FakeDesktop {
public:
    FakeDesktop(std::string address, DesktopOptions options) : address_(std::move(address)), options_(options) {
        thread_ = std::thread([this] { run(); });
        wait_ready();
    }
    ~FakeDesktop() {
        stop_ = true;
        thread_.join();
    }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    Observed observed() {
        std::lock_guard lock(mutex_);
        return observed_;
    }

    // Each command runs on the desktop's thread; the results show in observed().
    void click_item(const char* method, int x, int y) {
        post([=, this] {
            std::string item = last_item();
            if (item.empty()) return;
            sd_bus_call_method_async(other_, nullptr, item.c_str(), "/StatusNotifierItem", "org.kde.StatusNotifierItem",
                                     method, nullptr, nullptr, "ii", x, y);
        });
    }
    void scroll_item(int delta) {
        post([=, this] {
            std::string item = last_item();
            if (!item.empty())
                sd_bus_call_method_async(other_, nullptr, item.c_str(), "/StatusNotifierItem",
                                         "org.kde.StatusNotifierItem", "Scroll", nullptr, nullptr, "is", delta,
                                         "vertical");
        });
    }
    void read_item() {
        post([this] {
            std::string item = last_item();
            if (!item.empty())
                sd_bus_call_method_async(other_, nullptr, item.c_str(), "/StatusNotifierItem",
                                         "org.freedesktop.DBus.Properties", "GetAll", on_item_properties, this, "s",
                                         "org.kde.StatusNotifierItem");
        });
    }
    // Reads the item's Menu property, then that menu's layout (observed().menu).
    void read_menu() {
        post([this] {
            std::string item = last_item();
            if (!item.empty())
                sd_bus_call_method_async(other_, nullptr, item.c_str(), "/StatusNotifierItem",
                                         "org.freedesktop.DBus.Properties", "Get", on_menu_path, this, "ss",
                                         "org.kde.StatusNotifierItem", "Menu");
        });
    }
    // An event on an entry of the menu read last, as a host sends it when the user clicks.
    void click_menu(int id, const char* event = "clicked") {
        post([=, this] {
            std::string item = last_item();
            if (!item.empty() && !menu_path_.empty())
                sd_bus_call_method_async(other_, nullptr, item.c_str(), menu_path_.c_str(), "com.canonical.dbusmenu",
                                         "Event", nullptr, nullptr, "isvu", id, event, "i", 0, 0u);
        });
    }
    // The watcher ends and another takes its name, behaving as `behaviour` says.
    void restart_watcher(WatcherBehaviour behaviour = {}) {
        post([=, this] {
            sd_bus_flush_close_unref(watcher_);
            watcher_ = nullptr;
            watcher_behaviour_ = behaviour;
            {
                std::lock_guard lock(mutex_);
                observed_.registered_items.clear();
            }
            open_watcher();
        });
    }
    void set_host(bool present) {
        post([=, this] {
            host_ = present;
            sd_bus_emit_signal(watcher_, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                               present ? "StatusNotifierHostRegistered" : "StatusNotifierHostUnregistered", "");
        });
    }
    void end_notification(uint32_t id, uint32_t reason) {
        post([=, this] {
            sd_bus_emit_signal(other_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                               "NotificationClosed", "uu", id, reason);
        });
    }
    void click_notification(uint32_t id) {
        post([=, this] {
            sd_bus_emit_signal(other_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                               "ActionInvoked", "us", id, "default");
        });
    }
    // Waits until every command posted so far has run.
    void settle() {
        std::atomic<bool> done{false};
        post([&] { done = true; });
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    static sd_bus* open(const std::string& address) {
        sd_bus* bus = nullptr;
        if (sd_bus_new(&bus) < 0) return nullptr;
        if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) {
            sd_bus_unref(bus);
            return nullptr;
        }
        return bus;
    }

    void post(std::function<void()> command) {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
    }

    std::string last_item() {
        std::lock_guard lock(mutex_);
        return observed_.registered_items.empty() ? std::string() : observed_.registered_items.back();
    }

    void wait_ready() {
        while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void open_watcher() {
        static const sd_bus_vtable vtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", on_register, 0),
            SD_BUS_METHOD("RegisterStatusNotifierHost", "s", "", on_register_host, 0),
            SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", on_host_property, 0, 0),
            SD_BUS_PROPERTY("ProtocolVersion", "i", on_host_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
            SD_BUS_SIGNAL("StatusNotifierItemRegistered", "s", 0),
            SD_BUS_SIGNAL("StatusNotifierHostRegistered", "", 0),
            SD_BUS_SIGNAL("StatusNotifierHostUnregistered", "", 0),
            SD_BUS_VTABLE_END,
        };
        watcher_ = open(address_);
        if (!watcher_) return;
        sd_bus_add_object_vtable(watcher_, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", vtable,
                                 this);
        sd_bus_request_name(watcher_, "org.kde.StatusNotifierWatcher", 0);
    }

    void open_other() {
        static const sd_bus_vtable vtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", on_notify, 0),
            SD_BUS_METHOD("CloseNotification", "u", "", on_close, 0),
            SD_BUS_VTABLE_END,
        };
        other_ = open(address_);
        if (!other_) return;
        if (options_.notifications) {
            sd_bus_add_object_vtable(other_, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                     vtable, this);
            sd_bus_request_name(other_, "org.freedesktop.Notifications", 0);
        }
        sd_bus_match_signal(other_, nullptr, nullptr, nullptr, "com.canonical.Unity.LauncherEntry", "Update",
                            on_launcher_update, this);
        sd_bus_match_signal(other_, nullptr, nullptr, nullptr, "com.canonical.dbusmenu", "LayoutUpdated",
                            on_layout_updated, this);
    }

    void run() {
        host_ = options_.host;
        watcher_behaviour_ = options_.watcher_behaviour;
        if (options_.watcher) open_watcher();
        open_other();
        ready_ = true;
        while (!stop_) {
            std::vector<std::function<void()>> commands;
            {
                std::lock_guard lock(mutex_);
                commands.swap(commands_);
            }
            for (auto& command : commands) command();
            std::vector<pollfd> fds;
            for (sd_bus* bus : {watcher_, other_}) {
                if (!bus) continue;
                while (sd_bus_process(bus, nullptr) > 0) {
                }
                fds.push_back({sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0});
            }
            poll(fds.data(), fds.size(), 2);
        }
        sd_bus_flush_close_unref(watcher_);
        sd_bus_flush_close_unref(other_);
    }

    static int on_register(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* desktop = static_cast<FakeDesktop*>(self);
        const char* service = "";
        sd_bus_message_read(m, "s", &service);
        WatcherBehaviour& behaviour = desktop->watcher_behaviour_;
        if (!behaviour.answers) {
            std::lock_guard lock(desktop->mutex_);
            ++desktop->observed_.unanswered_registrations;
            return 1;  // sd-bus sends no answer of its own
        }
        if (behaviour.refusals > 0) {
            --behaviour.refusals;
            {
                std::lock_guard lock(desktop->mutex_);
                ++desktop->observed_.refused_registrations;
            }
            return sd_bus_reply_method_errorf(m, SD_BUS_ERROR_FAILED, "not now");
        }
        {
            std::lock_guard lock(desktop->mutex_);
            desktop->observed_.registered_items.push_back(service);
        }
        sd_bus_emit_signal(desktop->watcher_, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                           "StatusNotifierItemRegistered", "s", service);
        return sd_bus_reply_method_return(m, "");
    }
    static int on_register_host(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, ""); }
    static int on_host_property(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                                void* self, sd_bus_error*) {
        if (std::strcmp(property, "ProtocolVersion") == 0) return sd_bus_message_append(reply, "i", 0);
        return sd_bus_message_append(reply, "b", static_cast<FakeDesktop*>(self)->host_ ? 1 : 0);
    }

    static int on_notify(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* desktop = static_cast<FakeDesktop*>(self);
        Notification n;
        const char *app = "", *icon = "", *summary = "", *body = "";
        sd_bus_message_read(m, "susss", &app, &n.replaces_id, &icon, &summary, &body);
        sd_bus_message_skip(m, "asa{sv}");
        sd_bus_message_read(m, "i", &n.timeout_ms);
        n.app_name = app, n.icon = icon, n.summary = summary, n.body = body;
        uint32_t id = n.replaces_id ? n.replaces_id : ++desktop->last_id_;
        if (desktop->options_.click_while_notifying)
            sd_bus_emit_signal(desktop->other_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                               "ActionInvoked", "us", id, "default");
        {
            std::lock_guard lock(desktop->mutex_);
            desktop->observed_.notifications.push_back(n);
        }
        return sd_bus_reply_method_return(m, "u", id);
    }
    static int on_close(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* desktop = static_cast<FakeDesktop*>(self);
        uint32_t id = 0;
        sd_bus_message_read(m, "u", &id);
        {
            std::lock_guard lock(desktop->mutex_);
            desktop->observed_.closed_by_call.push_back(id);
        }
        return sd_bus_reply_method_return(m, "");
    }

    // Walks an a{sv}: `read` takes the value of each name it knows (true); the others are skipped.
    static void read_dictionary(sd_bus_message* m, const std::function<bool(const std::string& name)>& read) {
        sd_bus_message_enter_container(m, 'a', "{sv}");
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* key = "";
            sd_bus_message_read(m, "s", &key);
            if (!read(key)) sd_bus_message_skip(m, "v");
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
    }

    static int on_launcher_update(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* desktop = static_cast<FakeDesktop*>(self);
        LauncherUpdate update;
        const char* uri = "";
        sd_bus_message_read(m, "s", &uri);
        update.app_uri = uri;
        read_dictionary(m, [&](const std::string& key) {
            if (key == "progress") return sd_bus_message_read(m, "v", "d", &update.progress) >= 0;
            if (key == "progress-visible") return sd_bus_message_read(m, "v", "b", &update.progress_visible) >= 0;
            if (key == "urgent") return sd_bus_message_read(m, "v", "b", &update.urgent) >= 0;
            return false;
        });
        std::lock_guard lock(desktop->mutex_);
        desktop->observed_.launcher_updates.push_back(update);
        return 0;
    }

    static int on_item_properties(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* desktop = static_cast<FakeDesktop*>(self);
        ItemProperties item;
        if (sd_bus_message_is_method_error(m, nullptr)) return 0;
        read_dictionary(m, [&](const std::string& name) {
            const char* text = "";
            if (name == "Id" || name == "Title" || name == "Status") {
                sd_bus_message_read(m, "v", "s", &text);
                (name == "Id" ? item.id : name == "Title" ? item.title : item.status) = text;
            } else if (name == "Menu") {
                sd_bus_message_read(m, "v", "o", &text);
                item.menu = text;
            } else if (name == "IconPixmap") {
                sd_bus_message_enter_container(m, 'v', "a(iiay)");
                sd_bus_message_enter_container(m, 'a', "(iiay)");
                if (sd_bus_message_enter_container(m, 'r', "iiay") > 0) {
                    const void* bytes = nullptr;
                    size_t size = 0;
                    sd_bus_message_read(m, "ii", &item.icon_width, &item.icon_height);
                    sd_bus_message_read_array(m, 'y', &bytes, &size);
                    item.icon_bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
                    sd_bus_message_exit_container(m);
                }
                while (sd_bus_message_skip(m, "(iiay)") > 0) {
                }
                sd_bus_message_exit_container(m);
                sd_bus_message_exit_container(m);
            } else if (name == "ToolTip") {
                sd_bus_message_enter_container(m, 'v', "(sa(iiay)ss)");
                sd_bus_message_enter_container(m, 'r', "sa(iiay)ss");
                sd_bus_message_skip(m, "sa(iiay)");
                sd_bus_message_read(m, "s", &text);
                item.tooltip_title = text;
                sd_bus_message_skip(m, "s");
                sd_bus_message_exit_container(m);
                sd_bus_message_exit_container(m);
            } else {
                return false;
            }
            return true;
        });
        item.read = true;
        std::lock_guard lock(desktop->mutex_);
        desktop->observed_.item = item;
        return 0;
    }

    static int on_menu_path(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* desktop = static_cast<FakeDesktop*>(self);
        const char* path = "";
        if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "v", "o", &path) < 0) return 0;
        desktop->menu_path_ = path;
        sd_bus_call_method_async(desktop->other_, nullptr, sd_bus_message_get_sender(m), path,
                                 "com.canonical.dbusmenu", "GetLayout", on_layout, desktop, "iias", 0, -1, 0);
        return 0;
    }

    // An item's a{sv}, read into `item`; the children are left to the caller.
    static void read_menu_properties(sd_bus_message* m, MenuItem& item) {
        read_dictionary(m, [&](const std::string& name) {
            const char* text = "";
            if (name == "label" || name == "type" || name == "children-display") {
                sd_bus_message_read(m, "v", "s", &text);
                (name == "label" ? item.label : name == "type" ? item.type : item.children_display) = text;
                return true;
            }
            if (name == "enabled" || name == "visible")
                return sd_bus_message_read(m, "v", "b", name == "enabled" ? &item.enabled : &item.visible) >= 0;
            return false;
        });
    }

    static int on_layout(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* desktop = static_cast<FakeDesktop*>(self);
        if (sd_bus_message_is_method_error(m, nullptr)) return 0;
        MenuLayout layout;
        MenuItem root;
        sd_bus_message_read(m, "u", &layout.revision);
        sd_bus_message_enter_container(m, 'r', "ia{sv}av");
        sd_bus_message_read(m, "i", &root.id);
        read_menu_properties(m, root);
        layout.children_display = root.children_display;
        sd_bus_message_enter_container(m, 'a', "v");
        while (sd_bus_message_enter_container(m, 'v', "(ia{sv}av)") > 0) {
            MenuItem item;
            sd_bus_message_enter_container(m, 'r', "ia{sv}av");
            sd_bus_message_read(m, "i", &item.id);
            read_menu_properties(m, item);
            sd_bus_message_skip(m, "av");
            sd_bus_message_exit_container(m);
            sd_bus_message_exit_container(m);
            layout.items.push_back(item);
        }
        layout.read = true;
        std::lock_guard lock(desktop->mutex_);
        desktop->observed_.menu = layout;
        return 0;
    }

    static int on_layout_updated(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* desktop = static_cast<FakeDesktop*>(self);
        uint32_t revision = 0;
        int32_t parent = 0;
        if (sd_bus_message_read(m, "ui", &revision, &parent) < 0) return 0;
        std::lock_guard lock(desktop->mutex_);
        desktop->observed_.layout_updates.push_back(revision);
        return 0;
    }

    std::string address_;
    DesktopOptions options_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    std::mutex mutex_;
    std::vector<std::function<void()>> commands_;
    Observed observed_;
    sd_bus* watcher_ = nullptr;
    sd_bus* other_ = nullptr;
    bool host_ = true;
    WatcherBehaviour watcher_behaviour_;
    uint32_t last_id_ = 0;
    std::string menu_path_;  // of the menu read last
};

}  // namespace fake_desktop
