#include "shell/search_widget_events.h"

#include "playback/play_song.h"

#include <utility>

#include "companion/loader/companion_routines.h"
#include "framework/setting_defaults.h"
#include "framework/skin_resources.h"
#include "framework/system_path.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "online/online_song_list.h"
#include "online/page_bar.h"
#include "online/online_store.h"
#include "online/search.h"
#include "online/search_hooks.h"
#include "playback/playback_control.h"
#include "shell/main_widgets.h"
#include "shell/main_window.h"
#include "shell/nav_tabs.h"
#include "shell/now_playing_view.h"
#include "shell/popup_menus.h"
#include "shell/view_switching.h"

namespace {

constexpr const char* mark_picture = "\\menu\\Yes.png";

SearchWidgetCalls& installed_calls() {
    static SearchWidgetCalls calls = real_search_widget_calls();
    return calls;
}

SearchWidgetHandles current_search_widget_handles() {
    SearchWidgetHandles h;
    h.select_all = main_widgets.labels[5].handle();
    h.add_to_list = main_widgets.labels[6].handle();
    for (int32_t i = 1; i <= 7; ++i) h.picture_buttons[i] = main_widgets.picture_buttons[i].handle();
    h.cord_picture = main_widgets.album_pictures[5].handle();
    h.user_picture = main_widgets.pictures[1].handle();
    h.lyric_view = main_widgets.lyric_view.handle();
    h.source_tabs = main_widgets.source_tabs.handle();
    h.page_bar = search_page_bar.handle();
    return h;
}

// "全选" keeps its on/off state in the label's option flag.
void toggle_select_all() {
    MarqueeLabel& label = main_widgets.labels[5];
    const int32_t tick = label.option() != 0 ? 0 : 1;
    search_results.check_all(tick);
    label.option(tick);
}

void locate_playing_song() {
    select_nav_tab(1);
    song_list.scroll_into_view(player_state.row, player_state.list_id);
}

void set_mark(PopupMenu& menu, int32_t item, bool marked) {
    menu.set_item_icon(item, marked ? fetch_skin_resource(mark_picture) : std::string());
}

void open_album_lyric_menu() {
    PopupMenu& menu = popup_menu(PopupMenuId::AlbumLyrics);
    if (const auto marks = album_menu_marks(read_setting_int("Setting", "AlbumMin")))
        for (int32_t item = 1; item <= 2; ++item) set_mark(menu, item, (*marks)[item - 1]);
    menu.popup();
}

void open_user_window() {
    installed_calls().open_user_window(program_folder_text(), main_hwnd,
                                       app_info.skin_path, static_cast<int32_t>(app_info.background_colour),
                                       main_window.x() + 290, main_window.y() + 70);
}

int32_t selected_tab() { return main_widgets.source_tabs.selected(); }

void page(int32_t command, int32_t page) {
    const PagingState state{selected_tab(), search_source, search_page_bar.current_page()};
    if (const auto wanted = page_to_search(state, command, page))
        installed_calls().search_songs(search_keyword, state.selected_tab, *wanted);
}

void carry_out(SearchWidgetAction action, int32_t a1, int32_t a2) {
    using A = SearchWidgetAction;
    const bool has_channel = player_state.channel != 0;
    switch (action) {
    case A::SelectAll: toggle_select_all(); return;
    case A::AddCheckedToList:
        search_results.add_checked_to_default_list();
        song_list.refresh();
        return;
    case A::PlayModeMenu:
        mark_play_mode_menu();
        popup_menu(PopupMenuId::PlayMode).popup();
        return;
    case A::LocatePlayingSong: locate_playing_song(); return;
    case A::Previous:
        if (has_channel) installed_calls().play_previous_song();
        return;
    case A::PlayPause:
        if (has_channel) installed_calls().play_pause();
        return;
    case A::Next:
        if (has_channel) installed_calls().play_next_song();
        return;
    case A::FullHeightLyric: toggle_full_height_lyric(); return;
    case A::UserWindow: open_user_window(); return;
    case A::AlbumLyricMenu: open_album_lyric_menu(); return;
    case A::SourceTabClicked: search_from_search_box(); return;
    case A::PageCommand: page(a1, a2); return;
    case A::None: return;
    }
}

}  // namespace

SearchWidgetAction route_search_widget_event(const SearchWidgetHandles& h, Handle widget, NotifyCode code) {
    using A = SearchWidgetAction;
    if (widget == 0) return A::None;
    switch (code) {
    case NotifyCode::Click:
        if (widget == h.select_all) return A::SelectAll;
        if (widget == h.add_to_list) return A::AddCheckedToList;
        if (widget == h.picture_buttons[1]) return A::PlayModeMenu;
        if (widget == h.picture_buttons[2]) return A::LocatePlayingSong;
        if (widget == h.picture_buttons[5]) return A::Previous;
        if (widget == h.picture_buttons[6]) return A::PlayPause;
        if (widget == h.picture_buttons[7]) return A::Next;
        if (widget == h.cord_picture) return A::FullHeightLyric;
        if (widget == h.user_picture) return A::UserWindow;
        return A::None;
    case NotifyCode::RightClick: return widget == h.lyric_view ? A::AlbumLyricMenu : A::None;
    case NotifyCode::TabClicked: return widget == h.source_tabs ? A::SourceTabClicked : A::None;
    case NotifyCode::PageCommand: return widget == h.page_bar ? A::PageCommand : A::None;
    default: return A::None;
    }
}

std::optional<int32_t> page_to_search(const PagingState& state, int32_t command, int32_t page) {
    if (state.selected_tab == static_cast<int32_t>(SearchSource::Local) || state.selected_tab != state.results_source)
        return std::nullopt;
    if (command < 1 || command > 3 || (command == static_cast<int32_t>(PageBarCommand::Page) && page < 1))
        return std::nullopt;
    return page_for_command(command, page, state.current_page);
}

std::array<bool, 6> play_mode_marks(int32_t play_mode) {
    std::array<bool, 6> marks{};
    if (play_mode >= 1 && play_mode <= 5) marks[static_cast<size_t>(play_mode)] = true;
    return marks;
}

std::optional<std::array<bool, 2>> album_menu_marks(int32_t album_min) {
    if (album_min == 0) return std::array<bool, 2>{true, false};
    if (album_min == 1) return std::array<bool, 2>{false, true};
    return std::nullopt;
}

void mark_play_mode_menu() {
    const std::array<bool, 6> marks = play_mode_marks(player_state.play_mode);
    for (int32_t item = 1; item <= 5; ++item) set_mark(popup_menu(PopupMenuId::PlayMode), item, marks[item]);
}

void search_from_search_box() {
    installed_calls().search_songs(main_widgets.edit_boxes[1].text_ansi(), selected_tab(), 1);
}

void install_online_shell_hooks() {
    OnlineHooks hooks;
    hooks.show_search_panel = show_search_page;
    hooks.show_check_labels = [](bool visible) {
        main_widgets.labels[5].visible(visible);
        main_widgets.labels[6].visible(visible);
    };
    hooks.search_box_text = [] { return main_widgets.edit_boxes[1].text_ansi(); };
    hooks.set_search_box_text = [](const std::string& text) { main_widgets.edit_boxes[1].set_text(text); };
    hooks.selected_source_tab = [] { return main_widgets.source_tabs.selected(); };
    hooks.rank_strip = []() -> SearchRankStrip* {
        return main_widgets.search_rank_strip.handle() != 0 ? &main_widgets.search_rank_strip : nullptr;
    };
    hooks.play_song = [](const SongToPlay& song) {
        play_song(SongRow{.title = song.title,
                          .singer = song.singer,
                          .source = song.path,
                          .time = song.duration,
                          .list_id = song.group,
                          .row = song.row,
                          .play_count = song.play_count,
                          .source_type = song.kind,
                          .album = song.album,
                          .note = song.note});
    };
    install_online_hooks(std::move(hooks));
    connect_search_results_store();
}

SearchWidgetCalls real_search_widget_calls() {
    return {
        .play_previous_song = play_previous_song,
        .play_next_song = play_next_song,
        .play_pause = [] { toggle_play_pause(); },
        .search_songs = [](const std::string& keyword, int32_t source,
                           int32_t page) { search_songs(keyword, static_cast<SearchSource>(source), page); },
        .open_user_window = companion::MyUserio,
    };
}

SearchWidgetCalls set_search_widget_calls(SearchWidgetCalls calls) { return std::exchange(installed_calls(), std::move(calls)); }

int32_t on_search_widget_event(int32_t, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t, int32_t,
                               int32_t) {
    carry_out(route_search_widget_event(current_search_widget_handles(), widget, code), a1, a2);
    return 0;
}
