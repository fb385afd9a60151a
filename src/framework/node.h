// What every window and widget shares: its handle, its place in the depth
// list and the widget state that hit testing and input routing read through
// a handle. Windows and widgets derive from Node; the depth list code
// (depth_list.h) treats both alike. UI thread only.
#pragma once

#include "framework/value_records.h"
#include "framework/widget_event.h"

#include <cstdint>
#include <vector>

// Positive for a widget, negative for a window, 0 for none. A handle is
// never given twice in a run, so a stale handle finds nothing.
using Handle = int32_t;

struct NodeFields {
    Handle self = 0;
    int32_t host = 0;     // the host window's platform window id
    Handle parent = 0;    // parent widget, or the window's handle; 0 for a window
    int32_t depth = 0;    // 0 for a window, 1 for a top-level widget, ...
    Handle prev = 0;      // neighbours in the depth list
    Handle next = 0;
    Handle window_prev = 0;  // neighbours in the window list (windows only)
    Handle window_next = 0;
    // Widget state; windows leave these at 0.
    int32_t visible = 0;
    int32_t disabled = 0;
    int32_t left_pressed = 0;
    int32_t right_pressed = 0;
    int32_t focusable = 0;
    Rect abs_rect;        // in host-window coordinates
    Rect visible_rect;    // the part inside every ancestor, host-window coordinates
};

class Node {
public:
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeFields node;

    // The one entry for every event; the result is the event's answer.
    virtual int32_t dispatch(WidgetEvent, int32_t, int32_t) { return 0; }
    // A window that is not enabled has no hittable widget.
    virtual bool is_window_enabled() const { return true; }

protected:
    Node() = default;
};

// The registry behind handles. register_* gives a fresh handle and stores it
// in node.self; unregister_handle makes the handle find nothing.
Handle register_window_node(Node& window);
Handle register_widget_node(Node& widget);
void unregister_handle(Handle handle);

// Slot i holds the node whose handle has absolute value i; slot 0 is never
// used. Null until the first node registers, so it needs no initialising
// before any other static's constructor registers one.
extern std::vector<Node*>* node_slots;

// Counts the changes to what decides which widgets a window shows and
// where: the depth list's links, a node's registration, host, depth,
// visibility and visible rect. What is kept from a walk of the list stays
// true while the count stays the same. Starts at 1.
uint64_t tree_generation();
void note_tree_changed();

// Inline: every walk of the depth list asks it for each entry.
inline Node* node_of(Handle handle) {
    const uint32_t index = handle < 0 ? 0u - static_cast<uint32_t>(handle) : static_cast<uint32_t>(handle);
    if (handle == 0 || !node_slots || index >= node_slots->size()) return nullptr;
    Node* n = (*node_slots)[index];
    // The sign must match the kind it was registered as.
    return n && n->node.self == handle ? n : nullptr;
}
