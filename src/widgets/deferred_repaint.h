// Host repaints that need not happen at once (showing, hiding, moving a
// widget): the areas asked for one window are united and shown together with
// the next turn of the message loop. UI thread only.
#pragma once

#include "framework/value_records.h"

#include <cstdint>

// Marks the area and the window (RepaintPending) for showing.
void defer_host_repaint(int32_t window, const Rect& area);
// Shows what is pending for the window now and clears the marks.
void flush_deferred_repaints(int32_t window);
