// Making an album picture ready on a worker (decode once, scale to the list
// cover, the panel cover and the disc): a catalogue-sized picture, a large
// photo, and an 8192 x 8192 PNG of a few kilobytes, which is refused from
// its header. For comparison, the whole decode and scale the UI thread once
// did for the song list's cover alone.
#include <benchmark/benchmark.h>

#include "framework/image.h"
#include "playback/album_pictures.h"
#include "playback/sparse_png.h"

namespace {

std::string noisy_png(int w, int h) {
    Image picture(w, h);
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245 + 12345;
            picture.set_straight_pixel(x, y, 0xFF000000 | (noise >> 8));
        }
    return image_to_bytes(&picture);
}

void BM_PrepareAlbumPictures(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::string bytes = side > 4096 ? sparse_png(side, side) : noisy_png(side, side);
    for (auto _ : state) benchmark::DoNotOptimize(prepare_album_pictures(bytes, {.wanted = true, .softening = 0}));
    state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024;
}
BENCHMARK(BM_PrepareAlbumPictures)->Arg(240)->Arg(1000)->Arg(8192)->Unit(benchmark::kMillisecond);

void BM_WholeDecodeOfTheHugePicture(benchmark::State& state) {
    const std::string bytes = sparse_png(8192, 8192);
    for (auto _ : state) benchmark::DoNotOptimize(decode_image(bytes, 58, 58));
}
BENCHMARK(BM_WholeDecodeOfTheHugePicture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
