// "\win\time.gif": the animation the start-up splash stretches over the top
// 1010 x 500 of the main window: ripples leaving a pulsing accent disc.
// The first frame is whole; later frames cover only the animated square and
// leave its unchanged pixels transparent, which keeps the file small.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "gif_encoder.h"
#include "glyphs.h"
#include "palette_quantizer.h"
#include "skin_pictures.h"

namespace skin {
namespace {

constexpr int kWidth = 1010, kHeight = 500;
constexpr int kFrames = 24;
constexpr double kCx = 505, kCy = 190;
constexpr int kReach = 156;  // the ripples stay inside this distance from the centre

// A calm vertical gradient with still decoration over the whole width: sound
// waves leaving the disc, a low skyline of level bars and a few specks of
// light. Only the square round the disc animates.
void paint_background(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    fill_vertical(cr, 0, rgb(0x23214D), kHeight, rgb(0x371A44));
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    fill_radial(cr, kCx, kCy, 560, accent_second.with_alpha(0.16), accent_second.with_alpha(0));

    for (int wave = 0; wave < 5; ++wave) {
        const double amplitude = 10 + 7 * wave, period = 140 + 36 * wave, shift = wave * 0.9;
        for (double x = 0; x <= kWidth; x += 2) {
            // Strongest beside the disc, fading toward the window's sides.
            const double reach = 1 - std::min(1.0, std::abs(x - kCx) / (kWidth / 2.0));
            const double y = kCy + amplitude * reach * std::sin(2 * M_PI * x / period + shift);
            x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        stroke(cr, (wave % 2 ? accent_second : accent_light).with_alpha(0.1 + 0.04 * wave), 1.2);
    }

    constexpr double bar = 10, pitch = 14, floor_y = 330;
    for (int i = 0; i * pitch < kWidth; ++i) {
        const double x = i * pitch + 2;
        const double wobble = 0.5 + 0.5 * std::sin(i * 0.37) * std::cos(i * 0.11 + 1.3);
        const double h = 6 + 46 * wobble * (1 - std::abs(x - kCx) / kWidth);
        rounded_rect(cr, x, floor_y - h, bar, h, 2);
        fill_vertical(cr, floor_y - h, accent_light.with_alpha(0.16), floor_y, accent_second.with_alpha(0.04));
    }

    for (int i = 0; i < 40; ++i) {
        const double x = std::fmod(i * 263.0 + 71, kWidth), y = std::fmod(i * 137.0 + 29, 260.0) + 12;
        circle(cr, x, y, 0.8 + (i % 3) * 0.5);
        fill(cr, white.with_alpha(0.08 + (i % 4) * 0.04));
    }

    cairo_rectangle(cr, kCx - kReach, kCy - kReach, 2 * kReach, 2 * kReach);
    fill_radial(cr, kCx, kCy, kReach, accent.with_alpha(0.22), accent.with_alpha(0));
}

void paint_frame(cairo_t* cr, int frame) {
    paint_background(cr);
    const double t = static_cast<double>(frame) / kFrames;
    for (int k = 0; k < 3; ++k) {
        const double phase = std::fmod(t + k / 3.0, 1.0);
        circle(cr, kCx, kCy, 44 + 106 * phase);
        stroke(cr, accent_light.with_alpha(0.55 * (1 - phase)), 2.5 - 1.5 * phase);
    }
    const double pulse = 1 + 0.04 * std::sin(2 * M_PI * t);
    circle(cr, kCx, kCy, 46 * pulse);
    fill_radial(cr, kCx, kCy, 46 * pulse, accent.with_alpha(0.35), accent.with_alpha(0));
    circle(cr, kCx, kCy, 38 * pulse);
    fill_linear(cr, kCx - 38, kCy - 38, accent_light, kCx + 38, kCy + 38, accent_dark);
    draw_glyph(cr, Glyph::Notes, kCx - 21, kCy - 22, 42, {white, 3.2});
}

std::vector<uint32_t> crop(const std::vector<uint32_t>& pixels, int x, int y, int w, int h) {
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(w) * h);
    for (int row = y; row < y + h; ++row) {
        out.insert(out.end(), pixels.begin() + static_cast<size_t>(row) * kWidth + x,
                   pixels.begin() + static_cast<size_t>(row) * kWidth + x + w);
    }
    return out;
}

}  // namespace

void add_splash_animation(SkinPictures& out) {
    const int x = static_cast<int>(kCx) - kReach, y = static_cast<int>(kCy) - kReach, side = 2 * kReach;
    std::vector<std::vector<uint32_t>> pictures;
    std::vector<uint32_t> all;
    for (int frame = 0; frame < kFrames; ++frame) {
        Canvas c(kWidth, kHeight);
        paint_frame(c.cr(), frame);
        std::vector<uint32_t> pixels = c.straight_pixels();
        pictures.push_back(frame == 0 ? pixels : crop(pixels, x, y, side, side));
        all.insert(all.end(), pictures.back().begin(), pictures.back().end());
    }
    // Index 255 stays free: later frames mark the pixels they leave unchanged with it.
    constexpr int kUnchanged = 255;
    PaletteMapper mapper(median_cut_palette(all, kUnchanged));
    std::vector<GifFrame> frames;
    std::vector<uint8_t> shown;  // the square as the previous frame left it
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame == 0) {
            frames.push_back({0, 0, kWidth, kHeight, mapper.map(pictures[0]), 10, -1});
            for (int row = y; row < y + side; ++row) {
                const auto begin = frames[0].indices.begin() + static_cast<size_t>(row) * kWidth + x;
                shown.insert(shown.end(), begin, begin + side);
            }
            continue;
        }
        std::vector<uint8_t> indices = mapper.map(pictures[frame]);
        for (size_t i = 0; i < indices.size(); ++i) {
            if (indices[i] == shown[i]) indices[i] = kUnchanged;
            else shown[i] = indices[i];
        }
        frames.push_back({x, y, side, side, std::move(indices), 10, kUnchanged});
    }
    out.push_back({"\\win\\time.gif", encode_gif(kWidth, kHeight, mapper.palette(), frames)});
}

}  // namespace skin
