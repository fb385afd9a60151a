#include "framework/depth_list.h"

#include <vector>

namespace {

Handle depth_tail = 0;
Handle window_tail = 0;

NodeFields* fields_of(Handle handle) {
    Node* n = node_of(handle);
    return n ? &n->node : nullptr;
}

NodeFields* widget_fields_of(Handle handle) { return handle > 0 ? fields_of(handle) : nullptr; }

int32_t* field_slot(NodeFields& f, NodeField field) {
    switch (field) {
    case NodeField::Self: return &f.self;
    case NodeField::Host: return &f.host;
    case NodeField::Parent: return &f.parent;
    case NodeField::Depth: return &f.depth;
    case NodeField::Prev: return &f.prev;
    case NodeField::Next: return &f.next;
    case NodeField::WindowPrev: return &f.window_prev;
    case NodeField::WindowNext: return &f.window_next;
    case NodeField::Visible: return &f.visible;
    case NodeField::Disabled: return &f.disabled;
    case NodeField::LeftPressed: return &f.left_pressed;
    case NodeField::RightPressed: return &f.right_pressed;
    case NodeField::Focusable: return &f.focusable;
    }
    return nullptr;
}

bool swap_flag(int32_t NodeFields::*flag, Handle handle, bool value) {
    NodeFields* f = widget_fields_of(handle);
    if (!f) return false;
    bool was = f->*flag == 1;
    f->*flag = value ? 1 : 0;
    return was;
}

}  // namespace

Handle depth_list_tail() { return depth_tail; }
Handle window_list_tail() { return window_tail; }

void insert_after(Handle anchor, Handle entry) {
    NodeFields* e = fields_of(entry);
    if (!e) return;
    note_tree_changed();
    NodeFields* a = anchor ? fields_of(anchor) : fields_of(depth_tail);
    if (!a) {
        e->prev = e->next = 0;
        depth_tail = entry;
        return;
    }
    e->prev = a->self;
    e->next = a->next;
    if (NodeFields* after = fields_of(a->next)) after->prev = entry;
    else depth_tail = entry;
    a->next = entry;
}

void append_window(Handle window) {
    NodeFields* w = fields_of(window);
    if (!w || window >= 0) return;
    insert_after(0, window);
    w->window_prev = window_tail;
    w->window_next = 0;
    if (NodeFields* last = fields_of(window_tail)) last->window_next = window;
    window_tail = window;
}

bool next_in_depth_list(Handle& cursor) {
    NodeFields* f = fields_of(cursor);
    cursor = f ? f->next : 0;
    return cursor != 0;
}

Handle prev_in_depth_list(Handle handle) {
    NodeFields* f = fields_of(handle);
    return f ? f->prev : 0;
}

bool step_back(Handle& cursor) {
    cursor = cursor == 0 ? depth_tail : prev_in_depth_list(cursor);
    return cursor != 0;
}

int32_t depth_of(Handle handle) {
    NodeFields* f = widget_fields_of(handle);
    return f ? f->depth : 0;
}

void unlink_handle(Handle handle) {
    NodeFields* h = fields_of(handle);
    if (!h) return;
    note_tree_changed();
    int32_t depth = depth_of(handle);
    Handle before = h->prev;

    // Gather the subtree first, so Destroy handlers cannot upset the walk.
    std::vector<Handle> descendants;
    Handle cursor = handle;
    while (next_in_depth_list(cursor) && depth_of(cursor) > depth) descendants.push_back(cursor);

    if (NodeFields* after = fields_of(cursor)) {
        after->prev = before;
        if (NodeFields* b = fields_of(before)) b->next = cursor;
    } else {
        if (NodeFields* b = fields_of(before)) b->next = 0;
        depth_tail = before;
    }

    for (Handle d : descendants) send_widget_event(d, WidgetEvent::Destroy, 0, 0);
    for (Handle d : descendants)
        if (NodeFields* f = fields_of(d)) f->prev = f->next = 0;
    send_widget_event(handle, WidgetEvent::Destroy, 0, 0);
    // The Destroy handlers may have walked the list half unlinked.
    note_tree_changed();

    if (handle < 0) {
        NodeFields* w = fields_of(handle);
        if (!w) return;
        NodeFields* wn = fields_of(w->window_next);
        NodeFields* wp = fields_of(w->window_prev);
        if (wn) {
            wn->window_prev = w->window_prev;
            if (wp) wp->window_next = w->window_next;
        } else {
            window_tail = w->window_prev;
            if (wp) wp->window_next = 0;
        }
    }
}

void broadcast_to_subtree(Handle handle, WidgetEvent event, int32_t a, int32_t b) {
    int32_t limit = depth_of(handle) + 1;
    Handle cursor = handle;
    while (next_in_depth_list(cursor) && depth_of(cursor) >= limit) send_widget_event(cursor, event, a, b);
}

Handle widget_at_point(Handle window, Point point) {
    NodeFields* w = window < 0 ? fields_of(window) : nullptr;
    if (!w) return 0;
    Handle cursor = w->window_next;
    while (step_back(cursor) && cursor > 0) {
        if (point_in_rect(visible_rect_of(cursor), point) && is_shown(cursor) && !is_disabled(cursor)) return cursor;
    }
    return 0;
}

bool point_in_rect(const Rect& r, Point p) {
    // 64-bit sums: a rect near the int32 limits must not wrap.
    return r.x < p.x && p.x < int64_t{r.x} + r.w && r.y < p.y && p.y < int64_t{r.y} + r.h;
}

int32_t send_widget_event(Handle handle, WidgetEvent event, int32_t a, int32_t b) {
    if (handle <= 0) return 0;
    Node* n = node_of(handle);
    return n ? n->dispatch(event, a, b) : 0;
}

int32_t peek_field(Handle handle, NodeField field) {
    NodeFields* f = fields_of(handle);
    return f ? *field_slot(*f, field) : 0;
}

int32_t poke_field(Handle handle, NodeField field, int32_t value) {
    NodeFields* f = fields_of(handle);
    if (!f) return 0;
    int32_t* slot = field_slot(*f, field);
    int32_t old = *slot;
    *slot = value;
    note_tree_changed();
    return old;
}

int32_t peek_object_field(Handle handle, NodeField field) { return handle > 0 ? peek_field(handle, field) : 0; }

Handle parent_of(Handle handle) {
    NodeFields* f = widget_fields_of(handle);
    return f ? f->parent : 0;
}

int32_t host_hwnd_of(Handle handle) {
    NodeFields* f = fields_of(handle);
    return f ? f->host : 0;
}

bool is_shown(Handle handle) {
    if (handle < 0) return fields_of(handle) != nullptr;
    NodeFields* f = widget_fields_of(handle);
    return f && f->visible == 1 && is_shown(f->parent);
}

bool is_disabled(Handle handle) {
    if (handle < 0) {
        Node* w = node_of(handle);
        return w && !w->is_window_enabled();
    }
    NodeFields* f = widget_fields_of(handle);
    return f && (f->disabled == 1 || is_disabled(f->parent));
}

bool is_focusable(Handle handle) {
    NodeFields* f = widget_fields_of(handle);
    return f && f->focusable == 1;
}

bool set_left_pressed(Handle handle, bool pressed) { return swap_flag(&NodeFields::left_pressed, handle, pressed); }
bool set_right_pressed(Handle handle, bool pressed) { return swap_flag(&NodeFields::right_pressed, handle, pressed); }

Rect abs_rect_of(Handle handle) {
    NodeFields* f = widget_fields_of(handle);
    return f ? f->abs_rect : Rect{};
}

Rect visible_rect_of(Handle handle) {
    NodeFields* f = widget_fields_of(handle);
    return f ? f->visible_rect : Rect{};
}

uint16_t low_word(int32_t value) { return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF); }
int16_t high_word(int32_t value) { return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16); }
int32_t abs_int(int32_t value) { return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value; }
