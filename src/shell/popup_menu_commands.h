// What the pop-up menus' items do. The target of the song and group menus is
// the song list's pointed group and song. Every call that leaves the shell's
// own widgets goes through MenuCommandCalls, replaceable for tests. UI thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tray_icon.h"
#include "shell/file_manager.h"
#include "shell/popup_menus.h"
#include "widgets/notify_code.h"
#include "widgets/widget.h"

// The companion library's windows the menus open.
enum class CompanionWindow : int32_t { Settings, Theme, RunLog, About, LyricSearch };
// Opens one over the main window with the skin's folder and colour; the
// tray's menu opens Settings and About the same way.
void open_companion_window(CompanionWindow window);

struct MenuCommandCalls {
    // Texts are GB18030. 1 OK, 2 Cancel.
    std::function<int32_t(const std::string& title, const std::string& text, int32_t icon, int32_t buttons)>
        show_message_box;
    std::function<void(const std::string& title, const std::string& text, BalloonIcon icon)> show_balloon;
    std::function<void(int32_t group, int32_t song)> play_row;  // play_song with the row's fields
    std::function<void()> restart_playing;                      // the playing song from its start
    std::function<void()> stop_playback;
    std::function<void(int32_t group)> renaming_group;  // the group the list-name box renames
    FileManagerCalls file_manager;
    // The desktop's file chooser: title, filter text ("name|patterns|..."), initial folder.
    std::function<std::vector<std::string>(const std::string& title, const std::string& filter,
                                           const std::string& folder)>
        choose_files;
    std::function<void(const std::vector<std::string>& paths, int32_t group)> add_files;
    std::function<void(const std::string& group_name, int32_t group)> open_scan_window;
    std::function<void(CompanionWindow window)> open_companion_window;
    std::function<void()> open_effects_window;
    std::function<void()> open_web_site;
};
MenuCommandCalls real_menu_command_calls();
// The previous calls are returned.
MenuCommandCalls set_menu_command_calls(MenuCommandCalls calls);

// The item handler of every menu: a click closes the menu and runs the item.
int32_t on_popup_menu_item(int32_t host, Handle item, NotifyCode code, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                           int32_t a5);

// Deletes one file (never a folder); false with the system's reason (GB18030) when it stays.
bool delete_file(std::string_view path, std::string* reason = nullptr);

// The list-name box with its cancel button, the song list moved below it;
// closed, the song list goes back up.
void set_list_name_box_open(bool open);
