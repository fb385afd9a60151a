// The tray icon's behaviour: a left click (514) brings the main window back,
// a right click (517) opens the tray panel; the panel's commands, also
// offered as the icon's desktop menu for hosts that show only that; and the
// hook that closes the panel and every pop-up menu when one loses the focus.
// Each command is replaceable for tests. UI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/tray_icon.h"
#include "shell/tray_menu.h"

// main_widgets.tray_menu.
extern TrayMenu tray_menu;

struct TrayCommands {
    std::function<void()> open_settings;  // companion routine Setting
    std::function<void()> open_about;     // companion routine guanyu_
    std::function<void()> exit;           // exit_player
    std::function<void()> activate_main_window;
    // Every pop-up menu of the main window hidden; empty while there are none.
    std::function<void()> hide_popup_menus;
    // Previous, play or pause, next. Empty until playback takes them over.
    std::function<void(TrayMenuButton button)> transport;
};
TrayCommands real_tray_commands();
// The previous commands are returned.
TrayCommands set_tray_commands(TrayCommands commands);

// Builds the panel with its window hook and item handler, and gives the tray
// icon its menu, kept in step with the panel.
void setup_tray_menu();
// A window hook: WM_KILLFOCUS hides the panel and every pop-up menu; 0.
int32_t hide_menus(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t& result);
// Every other event, 1120 among them, is left alone.
void on_tray_icon(TrayEvent event);
// Clicks only; the transport buttons leave the panel open. Always 0.
int32_t on_tray_menu_item(int32_t host, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4, int32_t a5);
// A click in the icon's desktop menu: the panel's item or button of that
// entry id does what a click on it does.
void on_tray_menu_entry(int32_t id);
