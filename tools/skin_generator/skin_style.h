// The one visual language of the default skin: colours, stroke widths and
// corner radii every picture takes its look from. Constants only.
#pragma once

#include <cstdint>

namespace skin {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    constexpr Rgba with_alpha(double alpha) const { return {r, g, b, alpha}; }
    // Mixes toward `other` by t (0 keeps this colour).
    constexpr Rgba mix(const Rgba& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
};

constexpr Rgba rgb(uint32_t hex, double alpha = 1.0) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

// The accent: a warm rose that matches the toolkit's own default button colour.
inline constexpr Rgba accent = rgb(0xEC4868);
inline constexpr Rgba accent_light = rgb(0xF7718C);  // hover
inline constexpr Rgba accent_dark = rgb(0xC4304F);   // pressed
inline constexpr Rgba accent_second = rgb(0x8B5CF6);  // the far end of accent gradients

// Glyphs on the dark main window.
inline constexpr Rgba white = rgb(0xFFFFFF);
inline constexpr Rgba on_dark_rest = rgb(0xFFFFFF, 0.78);
inline constexpr Rgba on_dark_hover = rgb(0xFFFFFF, 1.0);
inline constexpr Rgba on_dark_pressed = rgb(0xFFFFFF, 0.55);

// Glyphs on the light menus (background #ECECEC) and the white tray panel.
inline constexpr Rgba ink = rgb(0x3A3E48);
inline constexpr Rgba ink_soft = rgb(0x8A8F9C);

// Signal colours of the message pictures.
inline constexpr Rgba danger = rgb(0xE5484D);
inline constexpr Rgba warning = rgb(0xF5A524);
inline constexpr Rgba info = rgb(0x3B82F6);
inline constexpr Rgba success = rgb(0x22B573);

inline constexpr Rgba night = rgb(0x15161C);   // darkest surface
inline constexpr Rgba message_band = rgb(0x36373A);  // the message box's title band
inline constexpr Rgba slate = rgb(0x24262E);   // raised dark surface

// Strokes in pixels, by picture size, and corner radii.
inline constexpr double stroke_fine = 1.0;   // 10 px window chrome glyphs
inline constexpr double stroke_small = 1.5;  // 16 px icons
inline constexpr double stroke_regular = 2.0;  // 20-32 px icons
inline constexpr double radius_small = 3.0;
inline constexpr double radius_regular = 5.0;

}  // namespace skin
