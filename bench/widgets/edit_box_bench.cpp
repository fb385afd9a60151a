// The edit box's measuring paths on the headless window system: a paint of a
// full search box (every paint measures the text afresh) and the caret index
// under the pointer at the far end of a long text (one measure per
// character, longest prefix first). Goal: both well under a frame (16 ms).
#include <benchmark/benchmark.h>

#include "framework/fonts.h"
#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "widgets/edit_box.h"

namespace {

// A shown window with a 230 x 25 box holding 60 characters, a selection and a colour range.
struct SearchBox {
    SearchBox() {
        platform::start_headless_window_system({.capture_pictures = false});
        set_standard_toolkit_defaults();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"DejaVu Sans"));
        window.create({.rect = Rect{0, 0, 400, 100}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
        box.create(window.handle(), Rect{20, 40, 230, 25}, {.text = std::string(60, 'w')});
        box.add_colour_range(0, 10, 0xFFFF0000);
        box.set_text(std::string(30, 'a') + std::string(30, 'b'));
        platform::pump_pending();
    }
    ~SearchBox() {
        box.destroy();
        window.destroy();
        platform::stop_window_system();
    }

    SkinWindow window;
    EditBox box;
};

void BM_EditBoxPaint(benchmark::State& state) {
    SearchBox search;
    for (auto _ : state) search.box.repaint();
}
BENCHMARK(BM_EditBoxPaint)->Unit(benchmark::kMicrosecond);

void BM_EditBoxCaretIndexAtTheEnd(benchmark::State& state) {
    SearchBox search;
    for (auto _ : state) benchmark::DoNotOptimize(search.box.char_index_at(5000));
}
BENCHMARK(BM_EditBoxCaretIndexAtTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
