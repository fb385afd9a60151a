// Brushes and pens of the GDI+-like drawing layer, as plain records.
// Colours are straight (non-premultiplied) ARGB. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/surface.h"

namespace platform {

enum class WrapMode { Tile = 0, TileFlipX = 1, TileFlipY = 2, TileFlipXY = 3, Clamp = 4 };

enum class LinearGradientMode { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3 };

struct SolidBrush {
    uint32_t argb = 0;
};

struct LinearGradientBrush {
    RectF rect;
    uint32_t from_argb = 0;
    uint32_t to_argb = 0;
    LinearGradientMode mode = LinearGradientMode::Horizontal;
    // Blend: at positions[i] (0..1 along the gradient) the colour is
    // from + (to - from) * factors[i]. Empty means a straight blend.
    std::vector<float> blend_factors;
    std::vector<float> blend_positions;
    bool gamma_corrected = false;
    WrapMode wrap = WrapMode::Tile;
};

struct TextureBrush {
    std::shared_ptr<const Surface> image;
    WrapMode wrap = WrapMode::Tile;
    PointF origin;  // where the first tile's top-left corner lies
};

using Brush = std::variant<SolidBrush, LinearGradientBrush, TextureBrush>;

enum class DashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };

enum class PenUnit {
    World,  // the width scales with the world transform
    Pixel,  // the width is in device pixels whatever the transform
};

struct Pen {
    Brush brush = SolidBrush{0xFF000000};
    float width = 1;
    DashStyle dash = DashStyle::Solid;
    std::vector<float> custom_dash;  // Custom: dash and gap lengths in pen widths
    PenUnit unit = PenUnit::World;
};

inline Pen solid_pen(uint32_t argb, float width = 1, PenUnit unit = PenUnit::World) {
    return Pen{SolidBrush{argb}, width, DashStyle::Solid, {}, unit};
}

}  // namespace platform
