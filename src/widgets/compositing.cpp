#include "widgets/compositing.h"

#include "framework/depth_list.h"
#include "framework/skin_window.h"
#include "platform/graphics/blit.h"
#include "widgets/widget.h"
#include "widgets/widget_tree.h"

#include <algorithm>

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
    platform::Surface& row = flat.row;
    if (row.width() < covered.w || row.pixel(0, 0) != flat.premultiplied) {
        row = platform::Surface(std::max(covered.w, flat.area.w), 1);
        row.clear(flat.premultiplied);
    }
    for (int32_t y = covered.y; y < covered.y + covered.h; ++y)
        platform::alpha_blend(composed, {covered.x, y, covered.w, 1}, row, {0, 0, covered.w, 1}, alpha,
                              platform::BlendAlpha::PerPixel);
}

// Calls `visit` with each widget of the host whose visible rect overlaps
// `area` and that shows, in paint order, leaving out the subtree of `skip`.
// A subtree is the run of deeper entries after its root, so a hidden
// widget's subtree is passed over whole and no widget's parents are walked.
// What `visit` does may destroy widgets: the walk goes on by handle.
template <typename Visit>
void for_each_shown_within(const SkinWindow& host, const Rect& area, Handle skip, Visit visit) {
    int32_t cut_depth = INT32_MAX;  // deeper entries lie in a hidden or left-out subtree
    for (Handle cursor = host.node.next; cursor > 0;) {
        Node* entry = node_of(cursor);
        if (!entry) return;
        const NodeFields& f = entry->node;
        if (f.depth > cut_depth) {
            cursor = f.next;
            continue;
        }
        cut_depth = INT32_MAX;
        Rect overlap;
        if (cursor == skip || f.visible != 1) {
            cut_depth = f.depth;
        } else if (intersect_rects(f.visible_rect, area, overlap)) {
            if (Widget* widget = dynamic_cast<Widget*>(entry)) visit(*widget);
            entry = node_of(cursor);
            if (!entry) return;
        }
        cursor = entry->node.next;
    }
}

}  // namespace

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
    // Widgets that let their buffers go while hidden paint them first: their
    // painting is then over before the area is rebuilt.
    for_each_shown_within(host, area, 0, [](Widget& widget) { paint_if_set_aside(widget); });
    BackBuffer& composed = host.composed_buffer();
    host.note_changed(area);
    host.restore_background(area);
    for_each_shown_within(host, area, skip, [&](const Widget& widget) { blend_widget(composed, widget, area); });
}
