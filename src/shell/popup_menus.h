// The main window's seven context menus (main_widgets.popup_menus): built
// once with their items, then prepared and opened by the song list, the
// caption menu button, the lyric view and the play-mode button. Items are
// numbered from 1; separators take a number. The commands live in
// popup_menu_commands.h. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "widgets/popup_menu.h"

enum class PopupMenuId : int32_t {
    Song = 1,         // a local row
    Group = 2,        // a group header's menu button
    Main = 3,         // the caption menu button
    AlbumLyrics = 4,  // the lyric view
    Lists = 5,        // the song list away from the rows
    PlayMode = 6,     // the play-mode button
    OnlineSong = 7,   // a row of any other kind
};
inline constexpr int32_t popup_menu_count = 7;

// Index 0 stays unused.
extern std::array<PopupMenu, popup_menu_count + 1> popup_menus;
PopupMenu& popup_menu(PopupMenuId id);

// One item as built: UTF-8 text, the skin entry of its icon (or none).
struct PopupMenuItemSpec {
    const char* text = "";
    const char* icon = "";
    bool separator = false;
};
std::span<const PopupMenuItemSpec> popup_menu_items(PopupMenuId id);

// Creates the menus in order with their items, the item handler and the
// window hook that hides them when their window loses the focus.
void build_popup_menus();
void hide_popup_menus();

// The row the song menus are opened for and act on: the pointed row of the
// one group shown. Not the pointed group, which moves to the group of a song
// made current (the next song of another group, say) while the row stays.
struct SongMenuRow {
    int32_t group = 0;
    int32_t song = 0;
};
SongMenuRow song_menu_row();

// The song list's right-click: the lists menu away from the rows, else the
// song menu (local rows) or the online-song menu, their texts following the
// target row.
void open_song_list_menu();
// The group header's menu button.
void open_group_menu();
// The caption menu button.
void open_main_menu();
