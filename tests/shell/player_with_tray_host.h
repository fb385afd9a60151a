// The real player under a private Xvfb with a desktop session bus of its own:
// a private dbus-daemon where the test's StatusNotifierWatcher, tray host and
// notification server run (tests/platform/desktop/fake_desktop.h), named to
// the player through DBUS_SESSION_BUS_ADDRESS. The host clicks the player's
// tray icon as a panel would. Derive from it as from PlayerOnXvfb; a derived
// SetUp may change `tray_options` (no watcher, no host) before calling this one.
#pragma once

#include "platform/desktop/fake_desktop.h"
#include "player_on_xvfb.h"

#include <memory>
#include <string>

class PlayerWithTrayHost : public PlayerOnXvfb {
protected:
    void SetUp() override {
        PlayerOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
        desktop = std::make_unique<fake_desktop::FakeDesktop>(bus.address(), tray_options);
        environment_overrides.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus.address());
    }
    void TearDown() override {
        PlayerOnXvfb::TearDown();
        desktop.reset();
        bus.stop();
    }

    // The bus name of the player's icon once it registered with the watcher;
    // empty when it did not in time.
    std::string tray_item() {
        std::string item;
        wait_for([&] {
            const auto registered = desktop->observed().registered_items;
            if (!registered.empty()) item = registered.back();
            return !item.empty();
        });
        return item;
    }
    // A left click on the icon as the host reports it (Activate), at a screen point.
    void click_tray_icon(int left, int top) { desktop->click_item("Activate", left, top); }
    // A right click (ContextMenu): the pointer goes there first, as with a real click.
    void right_click_tray_icon(int left, int top) {
        x.run("xdotool mousemove " + std::to_string(left) + " " + std::to_string(top));
        desktop->click_item("ContextMenu", left, top);
    }
    // Whether a connection on the private bus owns `name` now.
    bool bus_has_owner(const std::string& name) {
        return x.run("dbus-send --bus=" + bus.address() +
                     " --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetNameOwner string:" + name +
                     " > /dev/null 2>&1");
    }

    // The main window shown with its panels: the skin's green over most of
    // it (the start-up splash is dark and purple, and leaves its bottom bare).
    bool panels_shown(const std::string& window) { return green_share(window) > 0.8; }
    // The share of the main window's pixels in the skin's green.
    double green_share(const std::string& window) {
        const auto [left, top] = window_origin(window);
        int w = 0, h = 0;
        const std::vector<uint32_t> shown = x.screen(w, h);
        long green = 0, all = 0;
        for (int y = top; y < top + main_height && y < h; y += 4)
            for (int x_ = left; x_ < left + main_width && x_ < w; x_ += 4) {
                const uint32_t p = shown[size_t(y) * w + x_];
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                green += g > r + 60 && g > b;
                ++all;
            }
        return all ? double(green) / double(all) : 0;
    }
    // Waits for the main window and its panels (the start-up loading done);
    // its id, or empty.
    std::string main_window_with_panels() {
        const std::string window = main_window_id();
        if (window.empty() || !wait_for([&] { return panels_shown(window); })) return {};
        return window;
    }
    // The close button of the main window's caption, clicked.
    bool close_main_window(const std::string& window) { return click_in(window, main_width - 16, 17); }
    bool main_window_visible() { return !windows("--onlyvisible --name 'Doumi music'").empty(); }
    bool running(pid_t pid) { return !ended(pid); }

    static constexpr int main_width = 1010;
    static constexpr int main_height = 630;
    fake_desktop::DesktopOptions tray_options{.watcher = true, .host = true, .notifications = true};
    fake_desktop::PrivateBus bus;
    std::unique_ptr<fake_desktop::FakeDesktop> desktop;
};
