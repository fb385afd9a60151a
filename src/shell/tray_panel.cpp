#include "shell/tray_panel.h"

#include "platform/call_if_set.h"
#include "platform/window/messages.h"
#include "playback/playback_control.h"
#include "shell/exit_road.h"
#include "shell/main_window.h"
#include "shell/popup_menu_commands.h"
#include "shell/popup_menus.h"

TrayMenu tray_menu;

namespace {

TrayCommands& commands() {
    static TrayCommands installed = real_tray_commands();
    return installed;
}

// Carries out the first item, else the first button, that `is_item` or
// `is_button` picks, in the panel's order; separators are never picked.
void run_tray_command(const std::function<bool(TrayMenuItem)>& is_item,
                      const std::function<bool(TrayMenuButton)>& is_button) {
    if (is_item(TrayMenuItem::LyricsOn) || is_item(TrayMenuItem::LyricsLock)) {
        tray_menu.hide();
    } else if (is_item(TrayMenuItem::Options)) {
        tray_menu.hide();
        call_if_set(commands().open_settings);
    } else if (is_item(TrayMenuItem::About)) {
        tray_menu.hide();
        call_if_set(commands().open_about);
    } else if (is_item(TrayMenuItem::Exit)) {
        call_if_set(commands().exit);
    } else {
        for (const TrayMenuButton button : {TrayMenuButton::Previous, TrayMenuButton::PlayPause, TrayMenuButton::Next})
            if (is_button(button)) call_if_set(commands().transport, button);
    }
}

void publish_tray_menu() { tray_icon.set_menu(tray_menu.menu_entries()); }

}  // namespace

TrayCommands real_tray_commands() {
    return {
        .open_settings = [] { open_companion_window(CompanionWindow::Settings); },
        .open_about = [] { open_companion_window(CompanionWindow::About); },
        .exit = [] { exit_player(); },
        .activate_main_window = [] { activate_main_window(); },
        .hide_popup_menus = [] { hide_popup_menus(); },
        .transport = [](TrayMenuButton button) { press_transport_button(static_cast<TransportButton>(button)); },
    };
}

TrayCommands set_tray_commands(TrayCommands installed) {
    std::swap(commands(), installed);
    return installed;
}

void setup_tray_menu() {
    tray_menu.create();
    tray_menu.set_window_hook(hide_menus);
    tray_menu.set_item_handler(on_tray_menu_item);
    // Hosts that never ask for the panel show the same commands as a menu of their own.
    tray_menu.set_change_listener(publish_tray_menu);
    tray_icon.set_menu_listener(on_tray_menu_entry);
    publish_tray_menu();
}

int32_t hide_menus(int32_t, uint32_t message, uintptr_t, intptr_t, intptr_t&) {
    if (message == platform::WM_KILLFOCUS) {
        tray_menu.hide();
        call_if_set(commands().hide_popup_menus);
    }
    return 0;
}

void on_tray_icon(TrayEvent event) {
    if (event == TrayEvent::LeftButtonUp)
        call_if_set(commands().activate_main_window);
    else if (event == TrayEvent::RightButtonUp)
        tray_menu.popup_at_cursor();
}

int32_t on_tray_menu_item(int32_t, Handle widget, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
    if (code != NotifyCode::Click || widget == 0) return 0;
    run_tray_command([widget](TrayMenuItem item) { return widget == tray_menu.item_handle(static_cast<int32_t>(item)); },
                     [widget](TrayMenuButton b) { return widget == tray_menu.button_handle(static_cast<int32_t>(b)); });
    return 0;
}

void on_tray_menu_entry(int32_t id) {
    run_tray_command([id](TrayMenuItem item) { return id == static_cast<int32_t>(item); },
                     [id](TrayMenuButton b) { return id == tray_button_entry_id(b); });
}
