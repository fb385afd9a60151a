// Rebuilding areas of a host window's composed buffer from its background
// buffer and the buffers of its widgets, in paint order. Hosts without
// buffers are left alone. UI thread only.
#pragma once

#include "framework/back_buffer.h"
#include "framework/node.h"
#include "framework/value_records.h"

class SkinWindow;
class Widget;

// Background over `area`, then every shown widget of the window that overlaps
// it, leaving out the subtree of `skip` (0: none).
void compose_area(int32_t window, const Rect& area, Handle skip = 0);
void compose_area(SkinWindow& host, const Rect& area, Handle skip = 0);
// Blends the part of the widget's visible rect inside `area` into `composed`,
// with its constant alpha and per-pixel alpha.
void blend_widget(BackBuffer& composed, Handle widget, const Rect& area);
void blend_widget(BackBuffer& composed, const Widget& widget, const Rect& area);
// The composed buffer of the window, or null when it has none.
BackBuffer* composed_buffer_of(int32_t window);
