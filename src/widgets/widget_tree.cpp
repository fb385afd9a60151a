#include "widgets/widget_tree.h"

#include "framework/depth_list.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

Handle next_of(Handle handle) { return peek_field(handle, NodeField::Next); }

std::vector<Handle> entries(Handle first, Handle last) {
    std::vector<Handle> run{first};
    for (Handle cursor = first; cursor != last && next_in_depth_list(cursor);) run.push_back(cursor);
    return run;
}

// Moves the run first..last to directly after `anchor`, which lies outside it.
// The list's tail moves only through insert_after, so every splice that
// touches the end of the list goes through it.
void move_run(Handle first, Handle last, Handle anchor) {
    Handle before = prev_in_depth_list(first);
    if (anchor == before) return;
    Handle after = next_of(last);
    if (after == 0) {
        // The run ends the list and goes back: move the entries between to the end instead.
        std::vector<Handle> between = entries(next_of(anchor), before);
        poke_field(anchor, NodeField::Next, first);
        poke_field(first, NodeField::Prev, anchor);
        poke_field(before, NodeField::Next, 0);
        Handle tail = last;
        for (Handle h : between) {
            insert_after(tail, h);
            tail = h;
        }
        return;
    }
    std::vector<Handle> run = entries(first, last);
    poke_field(before, NodeField::Next, after);
    poke_field(after, NodeField::Prev, before);
    Handle anchor_next = next_of(anchor);
    if (anchor_next == 0) {
        for (Handle h : run) {
            insert_after(anchor, h);
            anchor = h;
        }
        return;
    }
    poke_field(first, NodeField::Prev, anchor);
    poke_field(last, NodeField::Next, anchor_next);
    poke_field(anchor_next, NodeField::Prev, last);
    poke_field(anchor, NodeField::Next, first);
}

Rect offset(Rect r, const Rect& by) {
    r.x += by.x;
    r.y += by.y;
    return r;
}

}  // namespace

Rect compute_abs_rect(Handle handle) {
    const Widget* w = handle > 0 ? widget_of(handle) : nullptr;
    if (!w) return {};
    Handle parent = parent_of(handle);
    return parent > 0 ? offset(w->rect(), compute_abs_rect(parent)) : w->rect();
}

Rect compute_visible_rect(Handle handle) {
    const Widget* w = handle > 0 ? widget_of(handle) : nullptr;
    if (!w) return {};
    Handle parent = parent_of(handle);
    if (parent <= 0) return w->rect();
    Rect out;
    intersect_rects(compute_visible_rect(parent), offset(w->rect(), compute_abs_rect(parent)), out);
    return out;
}

Rect compute_visible_rect_in_parent(Handle handle) {
    Rect visible = visible_rect_of(handle);
    Handle parent = parent_of(handle);
    if (parent <= 0) return visible;
    Rect origin = abs_rect_of(parent);
    visible.x -= origin.x;
    visible.y -= origin.y;
    return visible;
}

Handle subtree_end(Handle handle) {
    const int32_t depth = depth_of(handle);
    Handle end = handle;
    for (Handle cursor = handle; next_in_depth_list(cursor) && depth_of(cursor) > depth;) end = cursor;
    return end;
}

bool in_subtree(Handle root, Handle handle) {
    if (root == 0 || handle == 0) return false;
    if (root == handle) return true;
    const int32_t depth = depth_of(root);
    for (Handle cursor = root; next_in_depth_list(cursor) && depth_of(cursor) > depth;)
        if (cursor == handle) return true;
    return false;
}

void link_after_subtree(Handle parent, Handle handle) { insert_after(subtree_end(parent), handle); }

void link_after(Handle after, Handle handle) { insert_after(after, handle); }

bool move_subtree(Handle handle, Handle new_parent) {
    if (in_subtree(handle, new_parent)) return false;
    Handle last = subtree_end(handle);
    Handle anchor = subtree_end(new_parent);
    // The subtree ends the new parent's: after the cut that end is just before it.
    if (in_subtree(handle, anchor)) anchor = prev_in_depth_list(handle);
    move_run(handle, last, anchor);
    return true;
}

bool move_among_siblings(Handle handle, bool back) {
    const int32_t depth = depth_of(handle);
    if (depth <= 0) return false;
    if (back) {
        Handle sibling = prev_in_depth_list(handle);
        if (sibling == parent_of(handle) || sibling <= 0) return false;
        while (depth_of(sibling) > depth) sibling = parent_of(sibling);
        move_run(handle, subtree_end(handle), prev_in_depth_list(sibling));
        return true;
    }
    Handle sibling = next_of(subtree_end(handle));
    if (sibling <= 0 || depth_of(sibling) != depth) return false;
    move_run(handle, subtree_end(handle), subtree_end(sibling));
    return true;
}
