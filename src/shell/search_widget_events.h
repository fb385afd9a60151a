// The event callback of the search page, the bottom bar's picture buttons,
// the user picture and the now-playing view: "全选", "添加到列表", the source
// tabs, the page bar, previous, play/pause, next, the play mode, locating the
// playing song, the user window, the lyric view's menu and the full-height
// lyric. The routing and the paging are pure decisions; the handler carries
// them out. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "widgets/widget.h"

int32_t on_search_widget_event(int32_t host, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t a3,
                               int32_t a4, int32_t a5);

// The search box's Enter (or its icon): its text in the selected source, page 1.
void search_from_search_box();

// Points the online subsystem's hooks at the main window's widgets and makes
// "添加到列表" store through the default list. Once, after the widget set is built.
void install_online_shell_hooks();

// The handles the routing compares (0 for a widget not built).
struct SearchWidgetHandles {
    Handle select_all = 0;       // labels item 5
    Handle add_to_list = 0;      // labels item 6
    std::array<Handle, 8> picture_buttons{};  // 1-7
    Handle cord_picture = 0;     // album_pictures item 5
    Handle user_picture = 0;     // pictures item 1
    Handle lyric_view = 0;
    Handle source_tabs = 0;
    Handle page_bar = 0;
};

enum class SearchWidgetAction : int32_t {
    None,
    SelectAll,
    AddCheckedToList,
    PlayModeMenu,
    LocatePlayingSong,
    Previous,
    PlayPause,
    Next,
    FullHeightLyric,
    UserWindow,
    AlbumLyricMenu,
    SourceTabClicked,
    PageCommand,
};

SearchWidgetAction route_search_widget_event(const SearchWidgetHandles& handles, Handle widget, NotifyCode code);

// What a page-bar command meets.
struct PagingState {
    int32_t selected_tab = 0;    // a SearchSource
    int32_t results_source = 0;  // the SearchSource of the results on screen, 0 none
    int32_t current_page = 0;
};
// The page to search for a page-bar command (1 previous, 2 next, 3 page
// `page`, as page_for_command counts them), or none: nothing on the local
// tab, on a tab that did not make the results on screen, for an unknown
// command or a page below 1.
std::optional<int32_t> page_to_search(const PagingState& state, int32_t command, int32_t page);

// The items of the play-mode menu (1-5) that carry the mark: the mode's own, none for another value.
std::array<bool, 6> play_mode_marks(int32_t play_mode);
// The album/lyric menu's marks on items 1 and 2 for [Setting] AlbumMin; none
// (both left as they are) for a value other than 0 and 1.
std::optional<std::array<bool, 2>> album_menu_marks(int32_t album_min);

// Marks the play-mode menu's item of the current play mode.
void mark_play_mode_menu();

// The calls the events make outside the shell; replaceable for tests.
struct SearchWidgetCalls {
    std::function<void()> play_previous_song;
    std::function<void()> play_next_song;
    std::function<void()> play_pause;  // toggle_play_pause
    std::function<void(const std::string& keyword, int32_t source, int32_t page)> search_songs;
    std::function<void(const std::string& folder, int32_t window, const std::string& skin, int32_t colour, int32_t x,
                       int32_t y)>
        open_user_window;
};
SearchWidgetCalls real_search_widget_calls();
// The previous calls are returned.
SearchWidgetCalls set_search_widget_calls(SearchWidgetCalls calls);
