#include "shell/popup_menu_commands.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "companion/loader/companion_routines.h"
#include "framework/setting_defaults.h"
#include "framework/settings.h"
#include "framework/skin_resources.h"
#include "framework/system_path.h"
#include "library/add_files.h"
#include "library/app_info.h"
#include "library/group_operation.h"
#include "library/library_hooks.h"
#include "library/player_state.h"
#include "library/scan_window.h"
#include "library/scan_texts.h"
#include "library/song_list_view.h"
#include "online/online_store.h"
#include "platform/call_if_set.h"
#include "platform/code_page.h"
#include "platform/window/window_system.h"
#include "playback/album_panel.h"
#include "playback/audio_engine.h"
#include "playback/effects_window.h"
#include "playback/lyric_file.h"
#include "playback/lyric_places.h"
#include "playback/lyric_view.h"
#include "playback/play_song.h"
#include "playback/playback_control.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"
#include "shell/main_window.h"
#include "shell/settings_change.h"
#include "shell/web_site.h"

namespace {

MenuCommandCalls& calls() {
    static MenuCommandCalls installed = real_menu_command_calls();
    return installed;
}

int32_t colour_argument() { return static_cast<int32_t>(app_info.background_colour); }

}  // namespace

void open_companion_window(CompanionWindow window) {
    const std::string folder = program_folder_text();
    switch (window) {
        case CompanionWindow::Settings:
            companion::Setting(folder, main_hwnd, app_info.skin_path, colour_argument());
            break;
        case CompanionWindow::Theme:
            companion::S_theme(folder, main_hwnd, app_info.skin_path, colour_argument());
            break;
        case CompanionWindow::RunLog:
            companion::jl_men(folder, main_hwnd, app_info.skin_path, colour_argument());
            break;
        case CompanionWindow::About:
            companion::guanyu_(folder, main_hwnd, app_info.skin_path, colour_argument(), app_info.version,
                               app_info.title);
            break;
        case CompanionWindow::LyricSearch:
            companion::so_lrc(folder, main_hwnd, app_info.skin_path, player_state.source, player_state.title,
                              player_state.singer, colour_argument());
            break;
    }
}

namespace {

// ---- the target row ----

// The row still there: one that went while the menu was open names nothing.
SongMenuRow target_row() {
    const SongMenuRow row = song_menu_row();
    return song_list.is_valid_song(row.group, row.song) ? row : SongMenuRow{};
}

std::string row_text(const SongMenuRow& row, std::string_view key) { return song_list.song_text(row.group, key, row.song); }

LyricPlaces row_lyric_places(const SongMenuRow& row) {
    return lyric_places(row_text(row, "path"), song_list.song_number(row.group, "lx", row.song),
                        row_text(row, "title"), lrc_folder());
}

// Both lyric files of a song: the one beside it and the program's own copy.
void delete_lyric_files(const LyricPlaces& places) {
    if (places.beside_song) remove_lyric_file(*places.beside_song);
    remove_lyric_file(places.program_copy);
}

// ---- menus 1 and 7 ----

void play_target(const SongMenuRow& row) {
    if (row.song == 0) return;
    if (player_state.menu_row_is_current)
        call_if_set(calls().restart_playing);
    else
        call_if_set(calls().play_row, row.group, row.song);
}

// Only the program's own copy goes: the file beside the song is the user's.
void remove_from_list(const SongMenuRow& row) {
    if (row.song == 0) return;
    remove_lyric_file(row_lyric_places(row).program_copy);
    song_list.stop_if_playing(row.group, row.song);
    song_list.remove_song(row.group, row.song);
}

// The row and the lyrics go only with the file, so a row that stays keeps them.
void delete_song_file(const SongMenuRow& row) {
    if (row.song == 0) return;
    const std::string title = row_text(row, "title");
    const std::string question = platform::utf8_to_gb18030("你确定要从电脑永久删除《") + title +
                                 platform::utf8_to_gb18030("》吗？并无法从回收站恢复！");
    if (call_if_set(calls().show_message_box, platform::utf8_to_gb18030("删除歌曲"), question, 48, 2) != 1) return;
    const LyricPlaces places = row_lyric_places(row);
    song_list.stop_if_playing(row.group, row.song);
    std::string reason;
    if (!delete_file(row_text(row, "path"), &reason)) {
        call_if_set(calls().show_balloon, platform::utf8_to_gb18030("删除歌曲"),
                    platform::utf8_to_gb18030("删除文件失败：") + reason, BalloonIcon::Error);
        return;
    }
    delete_lyric_files(places);
    call_if_set(calls().show_balloon, platform::utf8_to_gb18030("OK！"),
                platform::utf8_to_gb18030("正在清理相关残留歌词..."), BalloonIcon::Information);
    song_list.remove_song(row.group, row.song);
}

void open_file_location(const SongMenuRow& row) {
    const std::filesystem::path file(platform::gb18030_to_utf8(row_text(row, "path")));
    std::error_code error;
    if (!file.empty() && std::filesystem::exists(file, error)) {
        show_in_file_manager(file, calls().file_manager);
        return;
    }
    call_if_set(calls().show_message_box, platform::utf8_to_gb18030("打开文件位置失败！！"),
                platform::utf8_to_gb18030("文件不存在或路径已经修改"), 16, 1);
}

void toggle_highlight(const SongMenuRow& row) {
    song_list.set_colour(row.group, row.song, song_list.colour(row.group, row.song) != 0 ? 0 : 65535);
}

void run_song_item(int32_t item) {
    const SongMenuRow row = target_row();
    switch (item) {
        case 1: play_target(row); break;
        case 2: remove_from_list(row); break;
        case 3: delete_song_file(row); break;
        case 5: open_file_location(row); break;
        case 6: toggle_highlight(row); break;
    }
}

void run_online_song_item(int32_t item) {
    const SongMenuRow row = target_row();
    switch (item) {
        case 1: play_target(row); break;
        case 2: remove_from_list(row); break;
        case 4:
            call_if_set(calls().show_message_box, platform::utf8_to_gb18030("错误！"),
                        platform::utf8_to_gb18030("此类型非共享 暂不支持分享！"), 0, 1);
            break;
        case 5: song_list.set_rating(row.group, row.song, 5); break;
    }
}

// ---- menu 2 ----

void rename_group(int32_t group) {
    if (group == 0) return;
    creating_list = 0;
    main_widgets.edit_boxes[2].set_text(song_list.group_name(group));
    call_if_set(calls().renaming_group, group);
    set_list_name_box_open(true);
}

void delete_group(int32_t group) {
    if (group == 0) return;
    if (playing_channel_is(platform::Activity::Playing) && group == player_state.list_id)
        call_if_set(calls().stop_playback);
    song_list.delete_group(group);
}

void add_music(int32_t group) {
    if (group == 0) return;
    const std::vector<std::string> paths =
        call_if_set(calls().choose_files, platform::utf8_to_gb18030("添加歌曲"), add_files_filter_text(),
                    read_setting_or_default("Player", "m_Path"));
    if (!paths.empty()) call_if_set(calls().add_files, paths, group);
}

void run_group_item(int32_t item) {
    const int32_t group = song_list.pointed_group();
    switch (item) {
        case 1:
            song_list.expand_only(0);
            group_operation(GroupOp::Refresh);
            break;
        case 3: rename_group(group); break;
        case 4: delete_group(group); break;
        case 5:
            if (playing_channel_is(platform::Activity::Playing)) call_if_set(calls().stop_playback);
            song_list.delete_all_groups();
            break;
        case 6: song_list.clear_group(group); break;
        case 8:
            if (group != 0) call_if_set(calls().open_scan_window, song_list.group_name(group), group);
            break;
        case 9: add_music(group); break;
    }
}

// ---- menu 3 ----

void run_main_item(int32_t item) {
    switch (item) {
        case 1: call_if_set(calls().open_companion_window, CompanionWindow::Settings); break;
        case 2: call_if_set(calls().open_companion_window, CompanionWindow::Theme); break;
        case 3: call_if_set(calls().open_companion_window, CompanionWindow::RunLog); break;
        case 4: call_if_set(calls().open_effects_window); break;
        case 5: call_if_set(calls().open_web_site); break;
        case 7: call_if_set(calls().open_companion_window, CompanionWindow::About); break;
    }
}

// ---- menu 4 ----

void set_album_mode(int32_t mode) {
    write_setting("Setting", "AlbumMin", std::to_string(mode));
    album_panel.set_display_mode(mode);
    relayout_album_panel();
}

// The playing song's, whatever row the song list points at.
void delete_playing_lyrics() {
    lyric_view.clear_lines();
    const LyricPlaces places =
        lyric_places(song_list.song_text(player_state.list_id, "path", player_state.row), player_state.source_type,
                     player_state.title, lrc_folder());
    if (places.beside_song && remove_lyric_file(*places.beside_song))
        call_if_set(calls().show_balloon, platform::utf8_to_gb18030("OK！"),
                    platform::utf8_to_gb18030("已经删除歌曲目录的歌词文件..."), BalloonIcon::Information);
    if (remove_lyric_file(places.program_copy))
        call_if_set(calls().show_balloon, platform::utf8_to_gb18030("OK！"),
                    platform::utf8_to_gb18030("已经删除Lrc目录的歌词文件..."), BalloonIcon::Information);
}

void run_album_lyric_item(int32_t item) {
    switch (item) {
        case 1: set_album_mode(0); break;
        case 2: set_album_mode(1); break;
        case 4: load_lyric_file(); break;
        case 5: delete_playing_lyrics(); break;
        case 6: lyric_view.scroll_by(10); break;
        case 7: lyric_view.scroll_by(-10); break;
        case 8: lyric_view.decode_lyric_char_refs(); break;
        case 9: lyric_view.convert_lyric_script(2); break;
        case 10: lyric_view.convert_lyric_script(1); break;
        case 11: call_if_set(calls().open_companion_window, CompanionWindow::LyricSearch); break;
    }
}

// ---- menus 5 and 6 ----

void run_lists_item(int32_t item) {
    if (item != 1) return;
    creating_list = 1;
    set_list_name_box_open(!main_widgets.edit_boxes[2].visible());
    song_list.refresh();
}

void run_play_mode_item(int32_t mode) {
    player_state.play_mode = mode;
    const std::string digit = std::to_string(mode);
    main_widgets.picture_buttons[1].set_images(fetch_skin_resource("\\b\\xh_" + digit + ".png"),
                                               fetch_skin_resource("\\b\\xh_q" + digit + ".png"));
}

void run_item(PopupMenuId menu, int32_t item) {
    switch (menu) {
        case PopupMenuId::Song: run_song_item(item); break;
        case PopupMenuId::Group: run_group_item(item); break;
        case PopupMenuId::Main: run_main_item(item); break;
        case PopupMenuId::AlbumLyrics: run_album_lyric_item(item); break;
        case PopupMenuId::Lists: run_lists_item(item); break;
        case PopupMenuId::PlayMode: run_play_mode_item(item); break;
        case PopupMenuId::OnlineSong: run_online_song_item(item); break;
    }
}

// The lyric view acts first on these, then the menu closes.
bool closes_after_command(PopupMenuId menu, int32_t item) {
    return menu == PopupMenuId::AlbumLyrics && item >= 5 && item <= 10;
}

}  // namespace

MenuCommandCalls real_menu_command_calls() {
    return {
        .show_message_box =
            [](const std::string& title, const std::string& text, int32_t icon, int32_t buttons) {
                return call_if_set(library_hooks().show_message_box, title, text, icon, buttons);
            },
        .show_balloon =
            [](const std::string& title, const std::string& text, BalloonIcon icon) {
                call_if_set(library_hooks().show_balloon, title, text, static_cast<int32_t>(icon));
            },
        .play_row = [](int32_t group, int32_t song) { play_song(read_song_row(group, song)); },
        .restart_playing = restart_playing,
        .stop_playback = [] { control_playback(PlaybackCommand::Stop); },
        .renaming_group = [](int32_t group) { renaming_group(group, 1); },
        .file_manager = {.show_items = show_items_over_bus, .open_folder = open_with_desktop},
        .choose_files =
            [](const std::string& title, const std::string& filter, const std::string& folder) {
                return open_files_dialog(platform::native_window_id(main_hwnd), title, filter, folder);
            },
        .add_files = [](const std::vector<std::string>& paths, int32_t group) { add_files_to_list(paths, true, group); },
        .open_scan_window = [](const std::string& name, int32_t group) { open_scan_window(1, name, group); },
        .open_companion_window = open_companion_window,
        .open_effects_window = [] { open_effects_window(); },
        .open_web_site = [] { open_web_site(); },
    };
}

MenuCommandCalls set_menu_command_calls(MenuCommandCalls installed) {
    std::swap(calls(), installed);
    return installed;
}

int32_t on_popup_menu_item(int32_t, Handle item, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
    if (code != NotifyCode::Click || item == 0) return 0;
    for (int32_t m = 1; m <= popup_menu_count; ++m) {
        PopupMenu& menu = popup_menus[m];
        for (int32_t n = 1; n <= menu.item_count(); ++n) {
            if (menu.item_handle(n) != item) continue;
            const auto id = static_cast<PopupMenuId>(m);
            const bool close_after = closes_after_command(id, n);
            if (!close_after) menu.hide();
            run_item(id, n);
            if (close_after) menu.hide();
            return 0;
        }
    }
    return 0;
}

bool delete_file(std::string_view path, std::string* reason) {
    const std::string native = platform::gb18030_to_utf8(path);
    if (!native.empty() && ::unlink(native.c_str()) == 0) return true;
    if (reason) *reason = platform::utf8_to_gb18030(std::generic_category().message(native.empty() ? ENOENT : errno));
    return false;
}

void set_list_name_box_open(bool open) {
    main_widgets.edit_boxes[2].visible(open);
    main_widgets.text_buttons[1].visible(open);
    const LeftPanelLayout layout = left_panel_layout(read_setting_int("Setting", "Startswo"), main_window.height());
    const int32_t box_height = 40;
    song_list.move_resize(std::nullopt, open ? box_height : 0, std::nullopt,
                          open ? layout.song_list_height - box_height : layout.song_list_height);
    song_list.invalidate();
}
