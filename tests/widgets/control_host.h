// The controls' tests: a host window whose buffers exist before the first
// widget, one-colour picture files, skin package entries holding them, and a
// window area cut out for a golden comparison.
#pragma once

#include <string>
#include <string_view>

#include "framework/fonts.h"
#include "framework/image.h"
#include "framework/skin_package.h"
#include "framework/skin_resources.h"
#include "widget_host.h"

// PNG bytes of a w x h picture in one straight ARGB colour.
inline std::string solid_png(int w, int h, uint32_t argb) {
    Image picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.set_straight_pixel(x, y, argb);
    return image_to_bytes(&picture);
}

// Adds a picture entry to the process-wide skin package (cleared first when asked).
inline void put_skin_entry(std::string_view name, const std::string& bytes, bool fresh_package = false) {
    if (fresh_package) skin_resources.package.set_contents("test");
    skin_resources.package.add_entry(name, SkinPackage::pack_payload(bytes));
}

// A copy of part of a surface.
inline Image cut_out(const Image& surface, int x, int y, int w, int h) {
    Image part(w, h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) part.set_pixel(col, row, surface.pixel(x + col, y + row));
    return part;
}

class ControlHost : public WidgetHost {
protected:
    void SetUp() override {
        WidgetHost::SetUp();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"DejaVu Sans"));
        window.rebuild_and_redraw();
    }
    void TearDown() override {
        WidgetHost::TearDown();
        skin_resources.package.release();
    }
    // The window's composed picture around a rectangle.
    Image composed_area(int x, int y, int w, int h) { return cut_out(*window.composed_buffer().surface, x, y, w, h); }
};
