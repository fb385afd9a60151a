// Repainting and presenting a main-window-sized skin window, against a plain
// copy of the frame's bytes.
#include "framework/skin_window.h"

#include "framework/skin_resources.h"
#include "framework/toolkit_defaults.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1010, kHeight = 630;

struct Scene {
    Scene(bool layered) {
        platform::HeadlessOptions options;
        options.capture_pictures = false;
        platform::start_headless_window_system(options);
        set_standard_toolkit_defaults();
        for (int type : {1, 2, 4})
            for (int state = 1; state <= 3; ++state) {
                skin_resources.caption_images[type][state] = std::make_unique<Image>(30, 20);
                skin_resources.caption_images[type][state]->clear(0xFF3050A0);
            }
        platform::Surface picture(400, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) picture.set_pixel(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8);
        window.create({.rect = Rect{0, 0, kWidth, kHeight}, .style = 14, .picture_bytes = image_to_bytes(&picture),
                       .frame = 1});
        if (layered) window.set_layered(true);
        window.visible(true);
        window.rebuild_buffers();
    }
    ~Scene() {
        window.destroy();
        dispose_skin_images();
        platform::stop_window_system();
    }
    SkinWindow window;
};

void MemcpyOfTheFrame(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0x11223344), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyOfTheFrame)->Unit(benchmark::kMicrosecond);

void FullRepaintAndPresentLayered(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) scene.window.rebuild_and_redraw();
}
BENCHMARK(FullRepaintAndPresentLayered)->Unit(benchmark::kMicrosecond);

void PresentLayered(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) scene.window.present();
}
BENCHMARK(PresentLayered)->Unit(benchmark::kMicrosecond);

void PresentSmallRectangle(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) scene.window.present(Rect{100, 100, 50, 50});
}
BENCHMARK(PresentSmallRectangle)->Unit(benchmark::kMicrosecond);

}  // namespace
