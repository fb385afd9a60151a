// The drawing layer against the same work done with plain Cairo/Pango calls
// (goal: at most 1.2x; where the layer fills in place itself, far less), and
// composing a frame from widget surfaces against a memcpy of the frame
// (goal: at most 3x). Drawing lines of text with a text
// style is measured in bench/framework/text_style_bench.cpp.
#include <benchmark/benchmark.h>

#include <pango/pangocairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/blit.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/text_layout.h"

namespace {

using namespace platform;

constexpr int kFrameW = 1010, kFrameH = 630;

cairo_surface_t* wrap(Surface& s) {
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s.data()), CAIRO_FORMAT_ARGB32,
                                               s.width(), s.height(), s.stride_bytes());
}

void BM_FillRect_Layer(benchmark::State& state) {
    Surface frame(kFrameW, kFrameH);
    Graphics g(frame);
    for (auto _ : state) {
        g.fill_rectangle(SolidBrush{0xFF336699}, {0, 0, kFrameW, kFrameH});
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_FillRect_Layer);

void BM_FillRect_Cairo(benchmark::State& state) {
    Surface frame(kFrameW, kFrameH);
    cairo_surface_t* s = wrap(frame);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state) {
        cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 1);
        cairo_rectangle(cr, 0, 0, kFrameW, kFrameH);
        cairo_fill(cr);
        benchmark::DoNotOptimize(frame.data());
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_FillRect_Cairo);

// A seek bar's smoothed track, 1000 x 5, under the clip of its loading
// animation's picture (goal: a tenth of Cairo's time).
constexpr RectF kTrack{0, 23, 1000, 5}, kAnimationClip{300, 9, 22, 22};

void BM_FillTrackUnderSmallClip_Layer(benchmark::State& state) {
    Surface bar(1000, 40);
    Graphics g(bar);
    g.set_smoothing_mode(SmoothingMode::AntiAlias);
    g.set_clip(kAnimationClip);
    for (auto _ : state) {
        g.fill_rectangle(SolidBrush{0x50FFFFFF}, kTrack);
        benchmark::DoNotOptimize(bar.data());
    }
}
BENCHMARK(BM_FillTrackUnderSmallClip_Layer);

void BM_FillTrackUnderSmallClip_Cairo(benchmark::State& state) {
    Surface bar(1000, 40);
    cairo_surface_t* s = wrap(bar);
    cairo_t* cr = cairo_create(s);
    cairo_rectangle(cr, kAnimationClip.x, kAnimationClip.y, kAnimationClip.w, kAnimationClip.h);
    cairo_clip(cr);
    cairo_translate(cr, 0.5, 0.5);
    for (auto _ : state) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0x50 / 255.0);
        cairo_rectangle(cr, kTrack.x, kTrack.y, kTrack.w, kTrack.h);
        cairo_fill(cr);
        benchmark::DoNotOptimize(bar.data());
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_FillTrackUnderSmallClip_Cairo);

Surface picture_200() {
    Surface p(200, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) p.set_straight_pixel(x, y, 0xC0000000u | static_cast<uint32_t>(x * 256 + y));
    return p;
}

void BM_DrawImageAlpha_Layer(benchmark::State& state) {
    Surface frame(kFrameW, kFrameH);
    const Surface picture = picture_200();
    Graphics g(frame);
    for (auto _ : state) {
        g.draw_image(picture, RectF{10, 10, 200, 200}, 0.5f);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_DrawImageAlpha_Layer);

void BM_DrawImageAlpha_Cairo(benchmark::State& state) {
    Surface frame(kFrameW, kFrameH);
    Surface picture = picture_200();
    cairo_surface_t* s = wrap(frame);
    cairo_surface_t* p = wrap(picture);
    cairo_t* cr = cairo_create(s);
    for (auto _ : state) {
        cairo_save(cr);
        cairo_rectangle(cr, 10, 10, 200, 200);
        cairo_clip(cr);
        cairo_set_source_surface(cr, p, 10, 10);
        cairo_paint_with_alpha(cr, 0.5);
        cairo_restore(cr);
        benchmark::DoNotOptimize(frame.data());
    }
    cairo_destroy(cr);
    cairo_surface_destroy(p);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_DrawImageAlpha_Cairo);

const std::u16string kLine = u"第12首 默认播放列表 Sound of Silence - 周杰伦 03:45";
const char* kFamily = "WenQuanYi Micro Hei";

void BM_MeasureLine_Layer(benchmark::State& state) {
    auto font = make_font(kFamily, 13, FontRegular);
    const TextFormat format = TextFormat::generic_default();
    for (auto _ : state) benchmark::DoNotOptimize(measure_string(kLine, *font, format));
}
BENCHMARK(BM_MeasureLine_Layer);

void BM_MeasureLine_Pango(benchmark::State& state) {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, kFamily);
    pango_font_description_set_absolute_size(desc, 13 * PANGO_SCALE);
    const std::string utf8 = "第12首 默认播放列表 Sound of Silence - 周杰伦 03:45";
    for (auto _ : state) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, desc);
        pango_layout_set_text(layout, utf8.c_str(), -1);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        benchmark::DoNotOptimize(logical);
        g_object_unref(layout);
    }
    pango_font_description_free(desc);
    g_object_unref(context);
}
BENCHMARK(BM_MeasureLine_Pango);

// 40 widget surfaces (8 x 5 tiles) composed over a frame.
void BM_ComposeFrame40(benchmark::State& state) {
    Surface frame(kFrameW, kFrameH);
    std::vector<Surface> widgets;
    const int tile_w = kFrameW / 8 + 1, tile_h = kFrameH / 5;
    for (int i = 0; i < 40; ++i) {
        widgets.emplace_back(tile_w, tile_h);
        widgets.back().clear(i % 2 ? 0xFF203040 : 0x80402010);
    }
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            const PixelRect d{(i % 8) * tile_w, (i / 8) * tile_h, tile_w, tile_h};
            alpha_blend(frame, d, widgets[i], widgets[i].bounds(), 255, BlendAlpha::PerPixel);
        }
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_ComposeFrame40);

void BM_MemcpyFrame(benchmark::State& state) {
    Surface a(kFrameW, kFrameH), b(kFrameW, kFrameH);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), static_cast<size_t>(b.stride_bytes()) * b.height());
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_MemcpyFrame);

// A fresh buffer written in full, as a window's buffers and decoded pictures
// are: mostly the cost of backing its pages.
void BM_NewSurfaceWrittenInFull(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        Surface fresh(width, height);
        std::memset(fresh.data(), 0x7F, static_cast<size_t>(fresh.stride_bytes()) * fresh.height());
        benchmark::DoNotOptimize(fresh.data());
    }
}
BENCHMARK(BM_NewSurfaceWrittenInFull)->Args({kFrameW, kFrameH})->Args({300, 300})->Args({100, 100});

}  // namespace
