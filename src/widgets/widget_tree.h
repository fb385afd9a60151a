// The widget tree inside the depth list: where a new or moved widget goes,
// and the rectangles derived from the chain of parent-relative rects.
// A subtree is an entry and the run after it of entries deeper than it.
// UI thread only.
#pragma once

#include "framework/node.h"
#include "framework/value_records.h"

#include <algorithm>
#include <cstdint>

// The rect in host-window coordinates, recomputed from the parents' rects;
// zero for 0 or a window.
Rect compute_abs_rect(Handle handle);
// The part inside every ancestor, in host coordinates; a top-level widget is
// not clipped to its window. Zero-sized when it lies outside its parent.
Rect compute_visible_rect(Handle handle);
// The stored visible rect minus the parent's stored absolute origin.
Rect compute_visible_rect_in_parent(Handle handle);
// Rects that only touch do not overlap; equal left and top edges always do.
// When they overlap `out` is the intersection; else out's w and h are kept.
// Inline: composing asks it of every widget of a window for every frame.
inline bool intersect_rects(const Rect& a, const Rect& b, Rect& out) {
    auto overlaps = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
        return a0 == b0 || (a0 < b0 && b0 < a1) || (b0 < a0 && a0 < b1);
    };
    const int64_t ar = int64_t{a.x} + a.w, br = int64_t{b.x} + b.w;
    const int64_t ab = int64_t{a.y} + a.h, bb = int64_t{b.y} + b.h;
    const bool across = overlaps(a.x, ar, b.x, br);
    const bool down = overlaps(a.y, ab, b.y, bb);
    out.x = across ? std::max(a.x, b.x) : b.x;
    out.y = down ? std::max(a.y, b.y) : b.y;
    if (!across || !down) return false;
    out.w = static_cast<int32_t>(std::min(ar, br) - out.x);
    out.h = static_cast<int32_t>(std::min(ab, bb) - out.y);
    return true;
}

// The last entry of the handle's subtree (the handle itself without children).
Handle subtree_end(Handle handle);
// Links the handle as the parent's last child.
void link_after_subtree(Handle parent, Handle handle);
// Links the handle directly after `after`.
void link_after(Handle after, Handle handle);
// Moves the handle's subtree to the end of the new parent's subtree; false,
// changing nothing, when the new parent lies inside it.
bool move_subtree(Handle handle, Handle new_parent);
// One place back (before the previous sibling's subtree) or forward (after
// the next sibling's subtree); false when there is no sibling on that side.
bool move_among_siblings(Handle handle, bool back);
// True when `handle` lies inside `root`'s subtree (root itself included).
bool in_subtree(Handle root, Handle handle);
