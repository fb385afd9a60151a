#include "shell/main_widget_events.h"

#include "shell/search_widget_events.h"

#include <string>

#include "companion/loader/companion_routines.h"
#include "framework/settings.h"
#include "framework/system_path.h"
#include "library/app_info.h"
#include "library/group_operation.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "online/online_song_list.h"
#include "online/online_store.h"
#include "online/search.h"
#include "platform/call_if_set.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "playback/audio_engine.h"
#include "playback/lyric_places.h"
#include "playback/playback_control.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"
#include "shell/nav_tabs.h"
#include "shell/popup_menu_commands.h"
#include "shell/popup_menus.h"
#include "shell/view_switching.h"
#include "widgets/msgbox.h"

namespace {

MainWidgetHandles current_handles() {
    MainWidgetHandles handles;
    for (int n = 1; n <= 5; ++n) handles.nav_buttons[n] = main_widgets.nav_buttons[n].handle();
    handles.back_link = main_widgets.back_link.handle();
    handles.list_name_confirm = main_widgets.text_buttons[1].handle();
    handles.search_results = search_results.handle();
    handles.song_list = song_list.handle();
    handles.list_name_box = main_widgets.edit_boxes[2].handle();
    handles.seek_bar = main_widgets.seek_bar.handle();
    handles.volume_control = main_widgets.volume_control.handle();
    handles.segment_selector = main_widgets.segment_selector.handle();
    handles.search_box = main_widgets.edit_boxes[1].handle();
    return handles;
}

// Pages 6-10 are the left side's; page n + 5 shows.
void show_left_page(int32_t n) {
    for (int page = 6; page <= 10; ++page) main_panels[page].visible(page == n + 5);
    select_nav_tab(n);
}

void confirm_list_name() {
    EditBox& box = main_widgets.edit_boxes[2];
    const std::string name = box.text_ansi();
    if (!name.empty()) {
        if (creating_list == 1)
            group_operation(GroupOp::Add, std::nullopt, name);
        else
            group_operation(GroupOp::Rename, renaming_group(0, 0), name);
    }
    box.set_text("");
    set_list_name_box_open(false);
    creating_list = 0;
}

// Only the program's own copy of the lyric: the file beside the song is the user's.
void remove_lyric_copy() {
    const SongRecord& removed = song_list.removed_song();
    remove_lyric_file(lyric_places(removed.path, removed.kind, removed.title, lrc_folder()).program_copy);
}

// The playing row's title, album or artist searched in the selected source,
// and put in the search box.
void search_song_field(int32_t group, int32_t song, std::string_view key) {
    const std::string keyword = song_list.song_text(group, key, song);
    search_songs(keyword, static_cast<SearchSource>(main_widgets.source_tabs.selected()), 1);
    main_widgets.edit_boxes[1].set_text(keyword);
}

void song_list_action(int32_t action, int32_t group, int32_t song) {
    switch (static_cast<SongListAction>(action)) {
    case SongListAction::GroupMenu:
        open_group_menu();
        return;
    case SongListAction::RowRemoved:
        remove_lyric_copy();
        return;
    case SongListAction::PlayRow:
        play_song_row(group, song);
        return;
    case SongListAction::PlayPause:
        song_list.set_play_state_icon(toggle_play_pause());
        return;
    case SongListAction::Download:
        show_message_box(platform::utf8_to_gb18030("下载"), platform::utf8_to_gb18030("暂时不对外开放下载！"));
        return;
    case SongListAction::TitleClicked:
        search_song_field(group, song, "title");
        return;
    case SongListAction::AlbumClicked:
        search_song_field(group, song, "zj");
        return;
    case SongListAction::ArtistClicked:
        search_song_field(group, song, "gs");
        return;
    default:
        return;
    }
}

// A search result's play and add buttons store the song once the song lists
// are loaded (an earlier add would create the stored default group again); a
// local result plays its own row.
void result_list_action(int32_t action, int32_t row, int32_t kind, int32_t group, int32_t song) {
    const OnlineSongItem* item = search_results.item(row);
    if (!item) return;
    OnlineSong stored = online_song_of(*item);
    stored.kind = kind;
    switch (static_cast<OnlineListAction>(action)) {
    case OnlineListAction::Play:
        when_song_lists_loaded([stored] { store_and_play(stored); });
        return;
    case OnlineListAction::Add:
        when_song_lists_loaded([stored] { store_and_show(stored); });
        return;
    case OnlineListAction::PlayLocal:
        play_song_row(group, song, false);
        return;
    }
}

void restart_progress() {
    call_if_set(playback_hooks().start_progress_timer, progress_seek_interval_ms);
    main_widgets.seek_bar.loading_animation(seek_animation_ms, true);
}

// The progress timer keeps running while the pointer is on the bar, so the
// end of a song is noticed wherever the pointer rests; only the knob waits,
// until the pointer leaves: a release that seeks leaves it on the bar, ready
// for the next press.
void seek_bar_event(MainWidgetAction action) {
    if (!playing_channel_is(platform::Activity::Playing)) return;
    if (action == MainWidgetAction::SeekBarEntered) {
        hold_seek_bar(true);
        main_widgets.seek_bar.loading_animation(seek_animation_ms, false);
        return;
    }
    if (action == MainWidgetAction::SeekBarReleased) {
        if (const auto target =
                seek_target_bytes(audio_engine.length_bytes(playing_channel()), main_widgets.seek_bar.value()))
            audio_engine.set_position(playing_channel(), *target);
    } else {
        hold_seek_bar(false);
    }
    restart_progress();
}

void segment_chosen(int32_t pill) {
    if (pill == 1 && player_state.source_type == static_cast<int32_t>(SongSource::Local)) {
        companion::MP3tag_Main(player_state.source, player_state.duration_text, player_state.bitrate_text);
    } else if (pill == 3) {
        show_left_page(1);
        song_list.scroll_into_view(player_state.row, player_state.list_id);
    } else if (pill == 4) {
        toggle_now_playing_pill();
    }
}

void carry_out(const MainWidgetRoute& route, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    switch (route.action) {
    case MainWidgetAction::ShowLeftPage:
        show_left_page(route.n);
        return;
    case MainWidgetAction::ToggleBackLink:
        toggle_back_link();
        return;
    case MainWidgetAction::OpenDownloads:
        companion::Download(app_info.skin_path, native_to_system_path(platform::program_folder() / "song"),
                            static_cast<int32_t>(app_info.background_colour));
        return;
    case MainWidgetAction::ConfirmListName:
        confirm_list_name();
        return;
    case MainWidgetAction::SongListAction:
        song_list_action(route.n, a2, a3);
        return;
    case MainWidgetAction::ListNameEdited:
        main_widgets.text_buttons[1].set_text_ansi(platform::utf8_to_gb18030("确定"));
        return;
    case MainWidgetAction::ListNameLeft:
        if (main_widgets.edit_boxes[2].text_ansi().empty())
            main_widgets.text_buttons[1].set_text_ansi(platform::utf8_to_gb18030("取消"));
        return;
    case MainWidgetAction::SeekBarEntered:
    case MainWidgetAction::SeekBarLeft:
    case MainWidgetAction::SeekBarReleased:
        seek_bar_event(route.action);
        return;
    case MainWidgetAction::VolumeDragged:
        player_state.volume = a1;
        audio_engine.set_volume(playing_channel(), a1);
        write_setting("Player", "Voice", std::to_string(a1));
        write_setting("Player", "SVoice", std::to_string(a2));
        return;
    case MainWidgetAction::VolumeSet:
        audio_engine.set_volume(playing_channel(), a1);
        return;
    case MainWidgetAction::SegmentChosen:
        segment_chosen(route.n);
        return;
    case MainWidgetAction::ResultListAction:
        result_list_action(route.n, a2, a3, a4, a5);
        return;
    case MainWidgetAction::SongListMenu:
        open_song_list_menu();
        return;
    case MainWidgetAction::SearchSubmitted:
        search_from_search_box();
        return;
    default:
        return;
    }
}

}  // namespace

MainWidgetRoute route_main_widget_event(const MainWidgetHandles& h, Handle widget, NotifyCode code, int32_t a1) {
    using A = MainWidgetAction;
    if (widget == 0) return {};
    if (code == NotifyCode::Click) {
        for (int32_t n = 1; n <= 5; ++n)
            if (widget == h.nav_buttons[n]) return {n == 5 ? A::OpenDownloads : A::ShowLeftPage, n == 5 ? 0 : n};
        if (widget == h.back_link) return {A::ToggleBackLink};
        if (widget == h.list_name_confirm) return {A::ConfirmListName};
        return {};
    }
    if (widget == h.search_results) return code == NotifyCode::ItemAction ? MainWidgetRoute{A::ResultListAction, a1}
                                                                          : MainWidgetRoute{};
    if (widget == h.song_list) {
        if (code == NotifyCode::ItemAction) return {A::SongListAction, a1};
        if (code == NotifyCode::RightClick) return {A::SongListMenu};
        return {};
    }
    switch (code) {
    case NotifyCode::TextEdited:
        return widget == h.list_name_box ? MainWidgetRoute{A::ListNameEdited} : MainWidgetRoute{};
    case NotifyCode::MouseLeave:
        if (widget == h.list_name_box) return {A::ListNameLeft};
        return widget == h.seek_bar ? MainWidgetRoute{A::SeekBarLeft} : MainWidgetRoute{};
    case NotifyCode::LeftUp:
        return widget == h.seek_bar ? MainWidgetRoute{A::SeekBarReleased} : MainWidgetRoute{};
    case NotifyCode::MouseEnter:
        return widget == h.seek_bar ? MainWidgetRoute{A::SeekBarEntered} : MainWidgetRoute{};
    default:
        break;
    }
    if (widget == h.volume_control) {
        if (code == NotifyCode::VolumeDragged) return {A::VolumeDragged};
        if (code == NotifyCode::VolumeSet) return {A::VolumeSet};
        return {};
    }
    if (code == NotifyCode::SegmentChosen && widget == h.segment_selector) return {A::SegmentChosen, a1};
    if (code == NotifyCode::Submit && widget == h.search_box) return {A::SearchSubmitted};
    return {};
}

int32_t on_main_widget_event(int32_t, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                             int32_t a5) {
    carry_out(route_main_widget_event(current_handles(), widget, code, a1), a1, a2, a3, a4, a5);
    return 0;
}
