// Drawing 100 lines of mixed Chinese and Latin text with a cached text style,
// against the same drawing with plain Pango calls (goal: at most 1.2x).
#include <benchmark/benchmark.h>

#include <pango/pangocairo.h>

#include <string>

#include "framework/fonts.h"
#include "framework/text_style.h"
#include "platform/code_page.h"

namespace {

constexpr const char* kLine = "第12首 默认播放列表 Sound of Silence - 周杰伦 03:45";

void BM_DrawText100_Style(benchmark::State& state) {
    init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
    FontSpec font_spec = make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineNear);
    const TextStyle style = make_text_style(font_spec);
    WideText text;
    text.set_ansi(platform::utf8_to_gb18030(kLine));
    Image frame(1010, 630);
    Graphics g(frame);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) draw_text(&g, style, text, {0, static_cast<float>(i * 6), 600, 20}, true);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_DrawText100_Style);

void BM_DrawText100_PlainPango(benchmark::State& state) {
    Image frame(1010, 630);
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.data()),
                                                             CAIRO_FORMAT_ARGB32, 1010, 630, frame.stride_bytes());
    cairo_t* cr = cairo_create(s);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, "WenQuanYi Micro Hei");
    pango_font_description_set_absolute_size(desc, 13 * PANGO_SCALE);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            cairo_save(cr);
            cairo_rectangle(cr, 0, i * 6, 600, 20);
            cairo_clip(cr);
            PangoLayout* layout = pango_cairo_create_layout(cr);
            pango_layout_set_font_description(layout, desc);
            pango_layout_set_text(layout, kLine, -1);
            pango_layout_set_width(layout, 600 * PANGO_SCALE);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_move_to(cr, 2, i * 6);
            pango_cairo_show_layout(cr, layout);
            g_object_unref(layout);
            cairo_restore(cr);
        }
        benchmark::DoNotOptimize(frame.data());
    }
    pango_font_description_free(desc);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_DrawText100_PlainPango);

}  // namespace
