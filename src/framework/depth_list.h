// The depth list: every window followed by its widgets in tree order, which
// is also the painting order (later entries lie on top). A widget's subtree
// is the run after it of entries deeper than it. Windows also form a list of
// their own in creation order. Every walk is linear from a known entry.
// UI thread only.
#pragma once

#include "framework/node.h"

Handle depth_list_tail();
Handle window_list_tail();

// Appends a window at the end of both lists (a new window has no widgets).
void append_window(Handle window);
// Links one entry directly after `anchor` (0: at the end of the list).
void insert_after(Handle anchor, Handle entry);

// cursor = its next; true when that is not 0.
bool next_in_depth_list(Handle& cursor);
Handle prev_in_depth_list(Handle handle);
// cursor = the tail when it was 0, else its prev; true when not 0.
bool step_back(Handle& cursor);
// A widget's depth; 0 for a window or 0.
int32_t depth_of(Handle handle);

// Removes the entry and its subtree. Descendants receive Destroy in list
// order, parents before children, the entry itself last.
void unlink_handle(Handle handle);
// Sends the event to every entry of the subtree (not to the handle itself).
void broadcast_to_subtree(Handle handle, WidgetEvent event, int32_t a, int32_t b);
// The topmost shown, enabled widget of the window whose visible rect holds
// the point (window coordinates); a disabled widget is passed over. 0 when none.
Handle widget_at_point(Handle window, Point point);
// Open on all four sides: x < px < x + w and y < py < y + h.
bool point_in_rect(const Rect& rect, Point point);

// The widget's answer; 0 without a call for 0, a window or a stale handle.
int32_t send_widget_event(Handle handle, WidgetEvent event, int32_t a, int32_t b);

enum class NodeField { Self, Host, Parent, Depth, Prev, Next, WindowPrev, WindowNext, Visible, Disabled, LeftPressed, RightPressed, Focusable };
int32_t peek_field(Handle handle, NodeField field);
// Writes the field and returns its previous value; 0 and no write for a stale handle.
int32_t poke_field(Handle handle, NodeField field, int32_t value);
// peek_field for widgets only; 0 for a window.
int32_t peek_object_field(Handle handle, NodeField field);

Handle parent_of(Handle handle);      // 0 for a window
int32_t host_hwnd_of(Handle handle);  // the host's platform window id
bool is_shown(Handle handle);         // a window is; a widget when it and every parent is visible
bool is_disabled(Handle handle);      // a disabled window, or a widget or any parent flagged
bool is_focusable(Handle handle);
// Store the flag and return whether it was set before.
bool set_left_pressed(Handle handle, bool pressed);
bool set_right_pressed(Handle handle, bool pressed);
Rect abs_rect_of(Handle handle);      // zero for a window
Rect visible_rect_of(Handle handle);  // zero for a window

uint16_t low_word(int32_t value);
int16_t high_word(int32_t value);
int32_t abs_int(int32_t value);
