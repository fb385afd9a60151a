// One repaint of a scrolling label as each marquee tick does it: two strips
// of the text picture copied, composed into the window and presented. And
// the elapsed time's label through five progress steps a second: its text
// set each step, new once a second.
#include <benchmark/benchmark.h>

#include "cold_step.h"

#include "framework/fonts.h"
#include "framework/mmss.h"
#include "framework/skin_window.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "widgets/marquee_label.h"

namespace {

// Runs `measure` on a label made in a shown window of the player's size.
template <typename Measure>
void with_label(const Rect& rect, const std::u16string& text, const FontSpec& font, int32_t interval_ms,
                Measure measure) {
    platform::start_headless_window_system({.capture_pictures = false});
    init_fonts();
    {
        SkinWindow window;
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
        MarqueeLabel label;
        label.create(window.handle(), rect, WideText::from_utf16(text), LabelFrame::None, font, interval_ms);
        measure(label);
        label.destroy();
        window.destroy();
    }
    platform::stop_window_system();
}

void BM_MarqueeTickRepaint(benchmark::State& state) {
    with_label({300, 20, 200, 24}, u"周杰伦 - 稻香 (Live) · a title far wider than its label",
               make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineCenter), 30, [&](MarqueeLabel& label) {
                   for (auto _ : state) label.invalidate();
                   state.counters["scrolling"] = label.scrolling() ? 1 : 0;
               });
}
BENCHMARK(BM_MarqueeTickRepaint)->Unit(benchmark::kMicrosecond);

void BM_ElapsedLabelStep(benchmark::State& state) {
    with_label({778, 25, 50, 15}, u"00:00",
               make_font_spec(FontStyleBit::Bold | FontStyleBit::LineCenter, std::nullopt, 13), 0,
               [&](MarqueeLabel& label) {
                   int64_t step = 0;
                   for (auto _ : state) label.set_text(make_wide_text(format_mmss(static_cast<double>(step++) / 5)));
               });
}
BENCHMARK(BM_ElapsedLabelStep)->Unit(benchmark::kMicrosecond);

// The label's repaint for a new second, warm and on caches emptied before
// each, as the program runs it once a second.
FontSpec elapsed_font() {
    return make_font_spec(FontStyleBit::Bold | FontStyleBit::LineCenter, std::nullopt, 13);
}
WideText second_text(int64_t second) { return make_wide_text(format_mmss(static_cast<double>(second % 3600))); }

void BM_ElapsedLabelNewSecond(benchmark::State& state) {
    with_label({778, 25, 50, 15}, u"00:00", elapsed_font(), 0, [&](MarqueeLabel& label) {
        int64_t second = 0;
        for (auto _ : state) label.set_text(second_text(++second));
    });
}
BENCHMARK(BM_ElapsedLabelNewSecond)->Unit(benchmark::kMicrosecond);

void BM_ElapsedLabelNewSecondCold(benchmark::State& state) {
    with_label({778, 25, 50, 15}, u"00:00", elapsed_font(), 0, [&](MarqueeLabel& label) {
        int64_t second = 0;
        for (auto _ : state) time_cold_step(state, [&] { label.set_text(second_text(++second)); });
    });
}
BENCHMARK(BM_ElapsedLabelNewSecondCold)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseManualTime();

}  // namespace
