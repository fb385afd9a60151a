// One tick of a turning disc: the picture cut into a 220-pixel bitmap,
// turned into a second one and filled as a circle. At the album panel's 50 ms
// (20 ms by default) a tick must stay far below its interval.
#include <benchmark/benchmark.h>

#include "widgets/spinning_cover.h"

namespace {

void BM_DiscTick(benchmark::State& state) {
    Image picture(300, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) picture.set_pixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 851 + y * 37));
    Image target(220, 220);
    platform::Graphics graphics(target);
    SpinningCover cover;
    int32_t angle = 1;
    for (auto _ : state) {
        cover.render_rotated(graphics, angle, &picture);
        graphics.flush();
        angle = angle % 360 + 1;
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(BM_DiscTick)->Unit(benchmark::kMicrosecond);

}  // namespace
