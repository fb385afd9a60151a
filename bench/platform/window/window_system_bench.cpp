// The window system's queue: a blocking send from a worker handled on the UI
// thread, post-and-dispatch throughput, and how closely timers keep their
// period on the real (SDL2) backend.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/clock.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/sdl2/sdl2_backend.h"
#include "platform/window/window_system.h"

namespace {

using namespace platform;

constexpr uint32_t kPing = WM_USER + 1;

// The SDL2 backend on the display the environment names, else SDL's dummy driver.
bool start_real_backend() {
    if (start_window_system(make_sdl2_backend())) return true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return start_window_system(make_sdl2_backend());
}

WindowId open_counting_window(std::atomic<int64_t>& handled) {
    WindowClass window_class;
    window_class.name = "bench";
    register_class(window_class);
    WindowSpec window_spec;
    window_spec.class_name = "bench";
    const WindowId window = create_window(window_spec);
    set_window_proc(window, [&handled](WindowId, uint32_t message, uintptr_t wparam, intptr_t) -> intptr_t {
        if (message == kPing) ++handled;
        return static_cast<intptr_t>(wparam) + 1;
    });
    return window;
}

// A UI thread that runs the main loop on its own window system until stopped.
class UiThread {
public:
    explicit UiThread(bool real) {
        thread_ = std::thread([this, real] {
            const bool started = real ? start_real_backend() : start_headless_window_system() != nullptr;
            if (started) window_ = open_counting_window(handled_);
            ready_ = started ? 1 : -1;
            if (!started) return;
            run_message_loop();
            stop_window_system();
        });
        while (ready_ == 0) std::this_thread::yield();
    }
    ~UiThread() {
        if (ready_ == 1) post_to_ui([] { post_quit(0); });
        thread_.join();
    }
    bool ok() const { return ready_ == 1; }
    WindowId window() const { return window_; }

private:
    std::thread thread_;
    std::atomic<int> ready_{0};
    std::atomic<int64_t> handled_{0};
    WindowId window_ = 0;
};

void send_round_trip(benchmark::State& state, bool real) {
    UiThread ui(real);
    if (!ui.ok()) {
        state.SkipWithError("no window system");
        return;
    }
    uintptr_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(send_message(ui.window(), kPing, n++));
}
void BM_SendFromWorker_Headless(benchmark::State& state) { send_round_trip(state, false); }
void BM_SendFromWorker_Sdl2(benchmark::State& state) { send_round_trip(state, true); }
BENCHMARK(BM_SendFromWorker_Headless)->UseRealTime();
BENCHMARK(BM_SendFromWorker_Sdl2)->UseRealTime();

void BM_PostAndDispatch(benchmark::State& state) {
    if (!start_headless_window_system()) {
        state.SkipWithError("no window system");
        return;
    }
    std::atomic<int64_t> handled{0};
    const WindowId window = open_counting_window(handled);
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) post_message(window, kPing, i);
        pump_pending();
    }
    state.SetItemsProcessed(handled.load());
    stop_window_system();
}
BENCHMARK(BM_PostAndDispatch)->Arg(1000);

// How late each tick of a periodic timer comes on the real backend.
void timer_jitter(benchmark::State& state, uint32_t period_ms, int ticks) {
    if (!start_real_backend()) {
        state.SkipWithError("no window system");
        return;
    }
    double late_sum = 0, late_max = 0, early_max = 0;
    int measured = 0;
    for (auto _ : state) {
        int64_t last = monotonic_ms();
        int count = 0;
        const uint32_t id = set_thread_timer(period_ms, [&](uint32_t) {
            const int64_t now = monotonic_ms();
            const double late = static_cast<double>(now - last) - period_ms;
            last = now;
            late_sum += std::abs(late);
            late_max = std::max(late_max, late);
            early_max = std::max(early_max, -late);
            ++measured;
            if (++count == ticks) post_quit(0);
        });
        run_message_loop();
        kill_thread_timer(id);
    }
    state.counters["mean_abs_deviation_ms"] = measured ? late_sum / measured : 0;
    state.counters["max_late_ms"] = late_max;
    state.counters["max_early_ms"] = early_max;
    stop_window_system();
}
void BM_TimerJitter_16ms(benchmark::State& state) { timer_jitter(state, 16, 40); }
void BM_TimerJitter_200ms(benchmark::State& state) { timer_jitter(state, 200, 5); }
BENCHMARK(BM_TimerJitter_16ms)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimerJitter_200ms)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
