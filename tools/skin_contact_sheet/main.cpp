// skin_contact_sheet: renders every entry of a skin package onto one PNG for
// review: each picture on the ground the program shows it on and on a
// checkerboard that shows its transparency, small ones also enlarged, with
// the entry's name, its ground and its size underneath. Cursors show their
// first frame and hotspot; animations say how many frames they have.
//   skin_contact_sheet <index.skn> <out.png> [part of a name]
#include <cairo.h>
#include <pango/pangocairo.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "framework/skin_package.h"
#include "platform/code_page.h"
#include "platform/graphics/cursor_file.h"
#include "platform/graphics/picture_codec.h"

namespace {

constexpr int kColumns = 4;
constexpr int kBoxW = 170, kBoxH = 120, kLabelH = 36, kGap = 10;
constexpr int kTileW = 2 * kBoxW + kGap, kTileH = kBoxH + kLabelH;

struct Entry {
    std::string name;  // UTF-8
    std::optional<platform::Surface> picture;
    std::optional<std::pair<int, int>> hotspot;
    size_t frames = 1;
    size_t bytes = 0;
};

Entry decode(const SkinPackage& package, int index) {
    Entry entry;
    entry.name = platform::gb18030_to_utf8(package.entry_name({.index = index}));
    const std::string data = package.entry_data({.index = index});
    entry.bytes = data.size();
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    if (entry.name.ends_with(".cur") || entry.name.ends_with(".ani")) {
        if (auto cursor = platform::read_cursor_file(bytes)) {
            entry.frames = cursor->frames.size();
            entry.hotspot = std::pair{cursor->frames[0].hotspot_x, cursor->frames[0].hotspot_y};
            entry.picture = std::move(cursor->frames[0].image);
        }
    } else {
        entry.picture = platform::decode_picture(bytes);
    }
    if (entry.name.ends_with(".gif")) {
        int* delays = nullptr;
        int w = 0, h = 0, frames = 0, channels = 0;
        stbi_uc* pixels = stbi_load_gif_from_memory(bytes.data(), static_cast<int>(bytes.size()), &delays, &w, &h,
                                                    &frames, &channels, 4);
        if (pixels) entry.frames = static_cast<size_t>(frames);
        stbi_image_free(pixels);
        stbi_image_free(delays);
    }
    return entry;
}

struct Ground {
    const char* name;
    double r, g, b;
};

// Where the program shows an entry: the light pop-up menus, the white tray
// panel, the message box (its light card and dark title band) or, for
// everything else, the dark main window.
Ground ground_of(const std::string& name) {
    constexpr Ground menu{"menu", 0xEC / 255.0, 0xEC / 255.0, 0xEC / 255.0};
    constexpr Ground tray_panel{"tray panel", 1, 1, 1};
    constexpr Ground message_card{"message card", 0xF6 / 255.0, 0xF7 / 255.0, 0xF9 / 255.0};
    constexpr Ground message_band{"message band", 0x36 / 255.0, 0x37 / 255.0, 0x3A / 255.0};
    constexpr Ground window{"main window", 0x1C / 255.0, 0x1D / 255.0, 0x24 / 255.0};
    for (const char* panel : {"_normal.png", "_hover.png"})
        if (name.starts_with("\\menu\\") && name.ends_with(panel)) return tray_panel;
    if (name == "\\menu\\Add.png") return window;  // beside the play ring of the result list
    if (name.starts_with("\\menu\\") || name == "\\list\\w.png" || name == "\\list\\fxh.png" ||
        name == "\\b\\skn.png" || name == "\\b\\eq.png" || name == "\\b\\j.png" || name.starts_with("\\b\\0014"))
        return menu;
    if (name.starts_with("\\message\\close")) return message_band;
    for (const char* icon : {"\\win\\16.png", "\\win\\32.png", "\\win\\48.png", "\\win\\64.png"})
        if (name == icon) return message_card;
    return window;
}

void checker(cairo_t* cr, double x, double y, double w, double h, double a, double b) {
    for (int row = 0; row * 8 < h; ++row) {
        for (int col = 0; col * 8 < w; ++col) {
            const double v = (row + col) % 2 ? a : b;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + col * 8, y + row * 8, std::min(8.0, w - col * 8), std::min(8.0, h - row * 8));
            cairo_fill(cr);
        }
    }
}

void draw_picture(cairo_t* cr, const Entry& entry, double x, double y) {
    const platform::Surface& p = *entry.picture;
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(p.data())), CAIRO_FORMAT_ARGB32, p.width(), p.height(),
        p.stride_bytes());
    // Small pictures enlarged with hard pixels; large ones shrunk to fit.
    double scale = std::min({1.0, (kBoxW - 8.0) / p.width(), (kBoxH - 8.0) / p.height()});
    if (p.width() <= 48 && p.height() <= 48) scale = std::min(3.0, std::floor((kBoxH - 8.0) / std::max(p.width(), p.height())));
    const double w = p.width() * scale, h = p.height() * scale;
    cairo_save(cr);
    cairo_translate(cr, x + (kBoxW - w) / 2, y + (kBoxH - h) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    if (entry.hotspot) {
        cairo_set_source_rgba(cr, 0, 0.8, 1, 0.9);
        cairo_rectangle(cr, entry.hotspot->first, entry.hotspot->second, 1, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

void draw_label(cairo_t* cr, PangoLayout* layout, const Entry& entry, double x, double y) {
    std::string text = entry.name + "\n";
    if (entry.picture) {
        text += std::to_string(entry.picture->width()) + " x " + std::to_string(entry.picture->height());
    } else {
        text += "does not decode";
    }
    if (entry.frames > 1) text += ", " + std::to_string(entry.frames) + " frames";
    text += ", " + std::to_string(entry.bytes) + " bytes, on the " + ground_of(entry.name).name;
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_move_to(cr, x, y);
    cairo_set_source_rgb(cr, entry.picture ? 0.1 : 0.8, 0.1, 0.1);
    pango_cairo_show_layout(cr, layout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: skin_contact_sheet <index.skn> <out.png> [part of a name]\n");
        return 2;
    }
    SkinPackage package;
    if (!package.load_file(argv[1])) {
        std::fprintf(stderr, "skin_contact_sheet: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Entry> entries;
    for (int i = 1; i <= package.entry_count(); ++i) {
        Entry entry = decode(package, i);
        if (argc == 4 && entry.name.find(argv[3]) == std::string::npos) continue;
        entries.push_back(std::move(entry));
    }
    const int rows = static_cast<int>((entries.size() + kColumns - 1) / kColumns);
    const int width = kColumns * (kTileW + kGap) + kGap, height = std::max(1, rows) * (kTileH + kGap) + kGap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.98);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans 9");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, kTileW * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE);
    for (size_t i = 0; i < entries.size(); ++i) {
        const double x = kGap + static_cast<double>(i % kColumns) * (kTileW + kGap);
        const double y = kGap + static_cast<double>(i / kColumns) * (kTileH + kGap);
        const Ground ground = ground_of(entries[i].name);
        cairo_set_source_rgb(cr, ground.r, ground.g, ground.b);
        cairo_rectangle(cr, x, y, kBoxW, kBoxH);
        cairo_fill(cr);
        checker(cr, x + kBoxW + kGap, y, kBoxW, kBoxH, 0.55, 0.75);
        if (entries[i].picture) {
            draw_picture(cr, entries[i], x, y);
            draw_picture(cr, entries[i], x + kBoxW + kGap, y);
        }
        draw_label(cr, layout, entries[i], x, y + kBoxH + 2);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(sheet, argv[2]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    std::printf("%zu entries -> %s\n", entries.size(), argv[2]);
    return written ? 0 : 1;
}
