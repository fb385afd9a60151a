// Canvas: a thin drawing object over a surface, with the state and calls of
// a GDI device context. A memory canvas owns a 32-bit surface of its own; an
// attached canvas draws into someone else's (a window's picture). Each
// operation is one call on the platform surfaces. Colours are ColourValue
// (0x00BBGGRR). The window transitions keep their snapshots in canvases.
// One thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/image.h"
#include "framework/value_records.h"
#include "platform/graphics/font.h"
#include "platform/graphics/path.h"
#include "platform/window/window_system.h"

struct CanvasPen {
    ColourValue colour = 0;
    int32_t width = 1;
};
struct CanvasBrush {
    ColourValue colour = 0xFFFFFF;
    bool hollow = false;  // draws no fill
};
using CanvasFont = std::shared_ptr<const platform::Font>;
// What select_object puts into the canvas; the bitmap is not owned.
using CanvasObject = std::variant<std::monostate, CanvasPen, CanvasBrush, CanvasFont, Image*>;
enum class CanvasObjectType { Pen = 1, Brush = 2, Font = 6, Bitmap = 7 };

// A region: the union of its rectangles.
using CanvasRegion = std::vector<Rect>;

struct TriVertex {
    int32_t x = 0, y = 0;
    uint16_t red = 0, green = 0, blue = 0, alpha = 0;  // 16-bit channels
};
enum class GradientMode { RectHorizontal = 0, RectVertical = 1, Triangle = 2 };

enum class BackgroundMode { Transparent = 1, Opaque = 2 };

// Where a transfer goes and what it takes; omitted values as each operation says.
struct CanvasTransfer {
    std::optional<int32_t> x = std::nullopt, y = std::nullopt, w = std::nullopt, h = std::nullopt;
    std::optional<int32_t> src_x = std::nullopt, src_y = std::nullopt;
    std::optional<int32_t> src_w = std::nullopt, src_h = std::nullopt;
};

class Canvas {
public:
    Canvas() = default;
    ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void release() { free(); }
    // A canvas of its own: a memory canvas gets a copy of the pixels, an
    // attached one draws into the same surface.
    std::unique_ptr<Canvas> clone() const;

    // ---- creation and lifetime
    bool create_memory(int32_t width, int32_t height, int32_t bits_per_pixel = 32);
    bool create_compatible(Image* bitmap);        // draws into bitmap, which stays the caller's
    bool create_for_window(platform::WindowId window);  // a memory canvas of the window's size
    bool attach_window(Image* window_picture, bool whole_window = false);
    bool free();
    void set_dc(Image* dc) { dc_ = dc; }
    Image* dc() const { return dc_; }
    Image* memory_dc() const { return memory_.get(); }

    // ---- state
    CanvasObject select_object(const CanvasObject& object);  // the previous one of that kind
    CanvasObject current_object(CanvasObjectType type) const;
    Image* current_bitmap() const { return dc_; }
    Size bitmap_info() const;
    int32_t width() const { return bitmap_info().w; }
    int32_t height() const { return bitmap_info().h; }
    ColourValue get_pixel(int32_t x, int32_t y) const;  // -1 (CLR_INVALID) outside
    ColourValue set_pixel(int32_t x, int32_t y, ColourValue colour);
    bool set_text_colour(ColourValue colour);
    uint32_t set_text_align(uint32_t mode);
    uint32_t text_align() const { return text_align_; }
    BackgroundMode bk_mode() const { return bk_mode_; }
    BackgroundMode set_bk_mode(BackgroundMode mode);
    // Kept for the callers; text is measured and drawn without extra spacing.
    int32_t set_char_extra(int32_t spacing);
    int32_t char_extra() const { return char_extra_; }
    int32_t graphics_mode() const { return graphics_mode_; }
    int32_t set_graphics_mode(int32_t mode);
    ColourValue nearest_colour(ColourValue colour) const { return colour & 0xFFFFFF; }
    bool flush() const { return true; }
    int32_t batch_limit() const { return 1; }

    // ---- drawing with the selected pen and brush (right and bottom edges excluded)
    bool polygon(const std::vector<Point>& points, std::optional<size_t> count = std::nullopt);
    bool paint_desktop();  // there is no desktop picture to paint: false
    Point move_to(int32_t x, int32_t y);
    Point move_to_get_old();
    bool line_to(int32_t x, int32_t y);
    bool ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool round_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner_w,
                    std::optional<int32_t> corner_h = std::nullopt);
    bool arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
             int32_t y2);
    bool chord(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2);
    bool invert_rect(const EdgeRect& rect);
    bool gradient_fill(const std::vector<TriVertex>& vertices, const std::vector<std::array<uint32_t, 3>>& meshes,
                       GradientMode mode);
    bool frame_region(const CanvasRegion& region, const CanvasBrush& brush, int32_t width, int32_t height);
    bool fill_region(const CanvasRegion& region, const CanvasBrush& brush);
    bool invert_region(const CanvasRegion& region);

    // ---- text with the selected font (the default style's family when none)
    Size text_extent(std::string_view ansi) const;
    Size text_extent_wide(std::string_view utf16_bytes) const;
    bool text_out(std::string_view ansi, const Point& at);
    bool text_out_wide(std::string_view utf16_bytes, const Point& at);

    // ---- transfers; omitted sizes are this canvas's width and height
    using Transfer = CanvasTransfer;
    bool blit_to(Image* target, const Transfer& t = {}) const;
    bool blit_from(const Image* source, const Transfer& t = {});
    bool stretch_to(Image* target, const Transfer& t = {}) const;
    bool stretch_from(const Image* source, const Transfer& t = {});
    bool transparent_blit_to(Image* target, const Transfer& t, ColourValue transparent) const;
    bool transparent_blit_from(const Image* source, const Transfer& t, ColourValue transparent);
    // Per-pixel alpha unless constant_only; alpha 255 when omitted.
    bool alpha_blend_to(Image* target, const Transfer& t = {}, uint8_t alpha = 255, bool constant_only = false) const;
    bool alpha_blend_from(const Image* source, const Transfer& t = {}, uint8_t alpha = 255,
                          bool constant_only = false);
    // The matching _to transfer of a bitmap into this canvas; omitted sizes
    // are the bitmap's.
    bool blit_canvas(const Image* bitmap, const Transfer& t = {});
    bool stretch_canvas(const Image* bitmap, const Transfer& t = {});
    bool transparent_blit_canvas(const Image* bitmap, const Transfer& t, ColourValue transparent);
    bool alpha_blend_canvas(const Image* bitmap, const Transfer& t = {}, uint8_t alpha = 255,
                            bool constant_only = false);

private:
    struct Placement {
        platform::PixelRect dst, src;
    };
    Placement place(const Transfer& t, int32_t default_src_w, int32_t default_src_h) const;
    bool fill_and_outline(const platform::Path& path);
    bool draw_text_units(std::u16string_view text, const Point& at);
    Size extent_of(std::u16string_view text) const;
    CanvasFont text_font() const;

    Image* dc_ = nullptr;
    std::unique_ptr<Image> memory_;
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    Point position_;
    ColourValue text_colour_ = 0;
    uint32_t text_align_ = 0;
    BackgroundMode bk_mode_ = BackgroundMode::Opaque;
    int32_t char_extra_ = 0;
    int32_t graphics_mode_ = 1;
};
