// The widget tree inside the depth list: where a new or moved widget goes,
// and the rectangles derived from the chain of parent-relative rects.
// A subtree is an entry and the run after it of entries deeper than it.
// UI thread only.
#pragma once

#include "framework/node.h"
#include "framework/value_records.h"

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
bool intersect_rects(const Rect& a, const Rect& b, Rect& out);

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
