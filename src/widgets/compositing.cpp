#include "widgets/compositing.h"

#include "framework/depth_list.h"
#include "framework/skin_window.h"
#include "platform/graphics/blit.h"
#include "widgets/widget.h"
#include "widgets/widget_tree.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

BackBuffer* composed_buffer_of(int32_t window) {
    SkinWindow* host = SkinWindow::from_window(window);
    return host && host->composed_buffer().surface ? &host->composed_buffer() : nullptr;
}

namespace {

// Row by row from one row of the colour: the same blend, pixel for pixel, as
// from a buffer holding the picture.
void blend_flat(platform::Surface& composed, const FlatPicture& flat, const Rect& origin, const Rect& overlap,
                uint8_t alpha) {
    Rect covered;
    if (!intersect_rects(overlap, {origin.x + flat.area.x, origin.y + flat.area.y, flat.area.w, flat.area.h}, covered) ||
        covered.w <= 0 || covered.h <= 0)
        return;
    if (alpha == 255) {  // the colour laid over in place, as a blend of its row would lay it
        const platform::PixelRect area =
            platform::intersect(composed.writable_area(), {covered.x, covered.y, covered.w, covered.h});
        for (int32_t y = area.y; y < area.y + area.h; ++y)
            platform::over_solid_row(composed.row(y) + area.x, flat.premultiplied, area.w);
        return;
    }
    platform::Surface& row = flat.row;
    if (row.width() < covered.w || row.pixel(0, 0) != flat.premultiplied) {
        row = platform::Surface(std::max(covered.w, flat.area.w), 1);
        row.clear(flat.premultiplied);
    }
    for (int32_t y = covered.y; y < covered.y + covered.h; ++y)
        platform::alpha_blend(composed, {covered.x, y, covered.w, 1}, row, {0, 0, covered.w, 1}, alpha,
                              platform::BlendAlpha::PerPixel);
}

// The host's shown widgets in paint order, walked again only after the tree
// changed: the walk follows the depth list through every widget of the
// window, each an object of its own, and small areas of a playing window are
// composed dozens of times a second. A hidden widget's subtree is passed
// over whole, by depth.
const std::vector<PaintOrderEntry>& shown_in_paint_order(SkinWindow& host) {
    PaintOrder& order = host.paint_order();
    const uint64_t generation = tree_generation();
    if (order.generation == generation) return order.entries;
    std::vector<PaintOrderEntry>& entries = order.entries;
    entries.clear();
    // Entries whose subtree has not ended yet, with their depths.
    std::vector<std::pair<size_t, int32_t>> open;
    const auto end_subtrees_from = [&](int32_t depth) {
        while (!open.empty() && open.back().second >= depth) {
            entries[open.back().first].after_subtree = entries.size();
            open.pop_back();
        }
    };
    int32_t cut_depth = INT32_MAX;  // deeper entries lie in a hidden subtree
    for (Handle cursor = host.node.next; cursor > 0;) {
        Node* entry = node_of(cursor);
        if (!entry) break;
        const NodeFields& f = entry->node;
        cursor = f.next;
        if (f.depth > cut_depth) continue;
        cut_depth = INT32_MAX;
        end_subtrees_from(f.depth);
        if (f.visible != 1) {
            cut_depth = f.depth;
        } else if (dynamic_cast<Widget*>(entry)) {
            open.emplace_back(entries.size(), f.depth);
            entries.push_back({f.visible_rect, entry, f.self, 0});
        }
    }
    end_subtrees_from(INT32_MIN);
    order.generation = generation;
    return entries;
}

bool shares_pixels(const Rect& a, const Rect& b) {
    Rect overlap;
    return intersect_rects(a, b, overlap) && overlap.w > 0 && overlap.h > 0;
}

// Calls `visit` with each shown widget whose visible rect shares pixels with
// `area`, in paint order, leaving out the subtree of `skip`. A widget's
// visible rect lies inside its parent's, so the subtree of one that misses
// the area is passed over whole. `visit` must leave the tree as it is.
template <typename Visit>
void for_each_shown_within(const std::vector<PaintOrderEntry>& order, const Rect& area, Handle skip, Visit visit) {
    for (size_t i = 0; i < order.size();) {
        const PaintOrderEntry& entry = order[i];
        if (entry.handle == skip || !shares_pixels(entry.visible_rect, area)) {
            i = entry.after_subtree;
            continue;
        }
        // Only widgets enter the order.
        visit(static_cast<Widget&>(*entry.widget));
        ++i;
    }
}

// Widgets that let their buffers go while hidden paint them first: their
// painting is then over before the area is rebuilt. Painting may change the
// tree, so the widgets are gathered first and reached by handle.
void paint_set_aside_within(SkinWindow& host, const Rect& area) {
    std::vector<Handle> set_aside;
    for_each_shown_within(shown_in_paint_order(host), area, 0, [&](const Widget& widget) {
        if (widget.buffer_set_aside()) set_aside.push_back(widget.handle());
    });
    for (Handle handle : set_aside)
        if (Widget* widget = widget_of(handle)) paint_if_set_aside(*widget);
}

}  // namespace

// The widget's flat picture when blending it gives every pixel of `area` the
// same OVER of one colour: the picture over all of it, at full strength.
const FlatPicture* covers_in_one_colour(const Widget& widget, const Rect& area) {
    const WidgetFields& fields = widget.widget;
    if (!fields.flat || fields.source || fields.transparency != 0) return nullptr;
    const FlatPicture* picture = &*fields.flat;
    const Rect origin = widget.node.abs_rect;
    const Rect flat{origin.x + picture->area.x, origin.y + picture->area.y, picture->area.w, picture->area.h};
    Rect in_view, covered;
    const bool all = intersect_rects(widget.node.visible_rect, area, in_view) &&
                     intersect_rects(in_view, flat, covered) && covered == area;
    return all ? picture : nullptr;
}

void blend_widget(BackBuffer& composed, Handle widget, const Rect& area) {
    if (const Widget* w = widget_of(widget)) blend_widget(composed, *w, area);
}

void blend_widget(BackBuffer& composed, const Widget& widget, const Rect& area) {
    // The overlap first: most widgets of a window lie outside a small area.
    Rect overlap;
    if (!composed.surface || !intersect_rects(widget.node.visible_rect, area, overlap) || overlap.w <= 0 ||
        overlap.h <= 0)
        return;
    const WidgetFields& fields = widget.widget;
    const platform::Surface* source = fields.source;
    const FlatPicture* flat = source || !fields.flat ? nullptr : &*fields.flat;
    if (!source && !flat) return;
    const Rect origin = widget.node.abs_rect;
    const auto alpha = static_cast<uint8_t>(255 - fields.transparency);
    if (flat) {
        blend_flat(*composed.surface, *flat, origin, overlap, alpha);
        return;
    }
    const platform::PixelRect to{overlap.x, overlap.y, overlap.w, overlap.h};
    const platform::PixelRect from{overlap.x - origin.x, overlap.y - origin.y, overlap.w, overlap.h};
    platform::alpha_blend(*composed.surface, to, *source, from, alpha, platform::BlendAlpha::PerPixel);
}

void compose_area(int32_t window, const Rect& area, Handle skip) {
    if (SkinWindow* host = SkinWindow::from_window(window)) compose_area(*host, area, skip);
}

void compose_area(SkinWindow& host, const Rect& area, Handle skip) {
    if (!host.composed_buffer().surface || area.w <= 0 || area.h <= 0) return;
    paint_set_aside_within(host, area);
    BackBuffer& composed = host.composed_buffer();
    host.note_changed(area);
    // Over a flat background the panels of one colour that cover the whole
    // area make one colour with it: the area is filled once with that,
    // instead of restored and then blended over once for each panel.
    const platform::PixelRect pixel_area{area.x, area.y, area.w, area.h};
    std::optional<uint32_t> ground = host.backdrop().colour_over(pixel_area);
    if (!ground) host.restore_background(area);
    for_each_shown_within(shown_in_paint_order(host), area, skip, [&](const Widget& widget) {
        if (ground) {
            if (const FlatPicture* flat = covers_in_one_colour(widget, area)) {
                platform::over_solid_row(&*ground, flat->premultiplied, 1);
                return;
            }
            platform::fill_pixels(*composed.surface, pixel_area, *ground);
            ground.reset();
        }
        blend_widget(composed, widget, area);
    });
    if (ground) platform::fill_pixels(*composed.surface, pixel_area, *ground);
}
