// The event callback of the main window's own widgets: the song list, the
// bottom bar's controls, the seek bar, the volume control, the search and
// list-name boxes, the back link and the left panel's tabs. The routing is a
// pure decision over the widgets' handles; the handler carries it out. UI
// thread only.
#pragma once

#include <array>
#include <cstdint>

#include "widgets/widget.h"

int32_t on_main_widget_event(int32_t host, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t a3,
                             int32_t a4, int32_t a5);

// The handles the routing compares, in its order (0 for a widget not built).
struct MainWidgetHandles {
    std::array<Handle, 6> nav_buttons{};  // 1-5
    Handle back_link = 0;
    Handle list_name_confirm = 0;  // text_buttons item 1
    Handle search_results = 0;
    Handle song_list = 0;
    Handle list_name_box = 0;  // edit_boxes item 2
    Handle seek_bar = 0;
    Handle volume_control = 0;
    Handle segment_selector = 0;
    Handle search_box = 0;  // edit_boxes item 1
};

enum class MainWidgetAction : int32_t {
    None,
    ShowLeftPage,        // nav 1-4: n the page
    OpenDownloads,       // nav 5
    ToggleBackLink,
    ConfirmListName,
    SongListAction,      // n the SongListAction
    SongListMenu,        // right click on the song list
    ResultListAction,    // n the OnlineListAction
    ListNameEdited,
    ListNameLeft,
    SeekBarLeft,
    SeekBarReleased,
    SeekBarEntered,
    VolumeDragged,
    VolumeSet,
    SegmentChosen,       // n the pill
    SearchSubmitted,
};

struct MainWidgetRoute {
    MainWidgetAction action = MainWidgetAction::None;
    int32_t n = 0;
    bool operator==(const MainWidgetRoute&) const = default;
};

// Click compares only the nav buttons 1-5, the back link and the list-name
// confirmation; every other code the result list, the song list, then the
// list-name box and the seek bar by code, then the volume control, the
// segment selector and the search box.
MainWidgetRoute route_main_widget_event(const MainWidgetHandles& handles, Handle widget, NotifyCode code, int32_t a1);
