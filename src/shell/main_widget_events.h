// The event callback of the main window's own widgets: the song list, the
// bottom bar's controls, the seek bar, the volume control, the search and
// list-name boxes, the back link and the left panel's tabs. UI thread only.
#pragma once

#include <cstdint>

#include "widgets/widget.h"

int32_t on_main_widget_event(int32_t host, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t a3,
                             int32_t a4, int32_t a5);
