// The event callback of the search page and of the bottom bar's picture
// buttons: the source tabs, "全选", "添加到列表", the page bar, the user
// picture, play, pause, previous, next, the play mode and locating the
// playing song. UI thread only.
#pragma once

#include <cstdint>

#include "widgets/widget.h"

int32_t on_search_widget_event(int32_t host, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t a3,
                               int32_t a4, int32_t a5);
