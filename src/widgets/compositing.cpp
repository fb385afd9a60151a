#include "widgets/compositing.h"

#include "framework/depth_list.h"
#include "framework/skin_window.h"
#include "platform/graphics/blit.h"
#include "widgets/widget.h"
#include "widgets/widget_tree.h"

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
    platform::Surface row(covered.w, 1);
    row.clear(flat.premultiplied);
    for (int32_t y = covered.y; y < covered.y + covered.h; ++y)
        platform::alpha_blend(composed, {covered.x, y, covered.w, 1}, row, {0, 0, covered.w, 1}, alpha,
                              platform::BlendAlpha::PerPixel);
}

// Whether a widget shows anything in the area. Whether it is shown walks its
// parents: asked only of those in the area.
bool shown_within(Handle widget, const Rect& area) {
    Rect overlap;
    return intersect_rects(visible_rect_of(widget), area, overlap) && is_shown(widget);
}

}  // namespace

void blend_widget(BackBuffer& composed, Handle widget, const Rect& area) {
    // The overlap first: most widgets of a window lie outside a small area.
    Rect overlap;
    if (!composed.surface || !intersect_rects(visible_rect_of(widget), area, overlap) || overlap.w <= 0 ||
        overlap.h <= 0)
        return;
    const platform::Surface* source = source_dc_of(widget);
    const FlatPicture* flat = source ? nullptr : flat_picture_of(widget);
    if (!source && !flat) return;
    const Rect origin = abs_rect_of(widget);
    if (flat) {
        blend_flat(*composed.surface, *flat, origin, overlap, static_cast<uint8_t>(alpha_of(widget)));
        return;
    }
    const platform::PixelRect to{overlap.x, overlap.y, overlap.w, overlap.h};
    const platform::PixelRect from{overlap.x - origin.x, overlap.y - origin.y, overlap.w, overlap.h};
    platform::alpha_blend(*composed.surface, to, *source, from, static_cast<uint8_t>(alpha_of(widget)),
                          platform::BlendAlpha::PerPixel);
}

void compose_area(int32_t window, const Rect& area, Handle skip) {
    SkinWindow* host = SkinWindow::from_window(window);
    if (!host || !host->composed_buffer().surface || area.w <= 0 || area.h <= 0) return;
    // Widgets that let their buffers go while hidden paint them first: their
    // painting is then over before the area is rebuilt.
    for (Handle cursor = host->handle(); next_in_depth_list(cursor) && cursor > 0;)
        if (shown_within(cursor, area)) paint_if_set_aside(cursor);
    BackBuffer& composed = host->composed_buffer();
    host->note_changed(area);
    host->restore_background(area);
    int32_t skip_depth = -1;
    for (Handle cursor = host->handle(); next_in_depth_list(cursor) && cursor > 0;) {
        if (cursor == skip) {
            skip_depth = depth_of(cursor);
            continue;
        }
        if (skip_depth >= 0) {
            if (depth_of(cursor) > skip_depth) continue;
            skip_depth = -1;
        }
        if (shown_within(cursor, area)) blend_widget(composed, cursor, area);
    }
}
