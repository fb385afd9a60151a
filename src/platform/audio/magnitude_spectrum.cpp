#include "platform/audio/magnitude_spectrum.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

#include "platform/audio/fftw_library.h"

namespace platform {
namespace {

// A size's plan with the arrays it was made on: a spectrum every tick reuses
// them instead of allocating and freeing two aligned blocks, one execution
// at a time.
struct Plan {
    explicit Plan(const FftwLibrary& library) : fftw(library) {}
    const FftwLibrary& fftw;
    fftwf_plan plan = nullptr;
    float* in = nullptr;
    fftwf_complex* spectrum = nullptr;
    std::vector<float> window;
    std::mutex use;
    ~Plan() {
        if (plan) fftw.fftwf_destroy_plan(plan);
        if (in) fftw.fftwf_free(in);
        if (spectrum) fftw.fftwf_free(spectrum);
    }
};

// FFTW's planner is not thread-safe; executing a finished plan is.
Plan* plan_for(const FftwLibrary& fftw, int size) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<Plan>> plans;
    std::lock_guard lock(mutex);
    auto& slot = plans[size];
    if (!slot) {
        auto plan = std::make_unique<Plan>(fftw);
        plan->in = fftw.fftwf_alloc_real(size);
        plan->spectrum = fftw.fftwf_alloc_complex(size / 2 + 1);
        if (plan->in && plan->spectrum)
            plan->plan = fftw.fftwf_plan_dft_r2c_1d(size, plan->in, plan->spectrum, FFTW_ESTIMATE);
        plan->window.resize(size);
        for (int i = 0; i < size; ++i)
            plan->window[i] = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * i / size);
        slot = std::move(plan);
    }
    return slot.get();
}

constexpr int run = 8;

}  // namespace

bool magnitude_spectrum(const float* samples, int size, float* out) {
    if (size < 64 || size > 8192 || (size & (size - 1)) != 0) return false;
    const FftwLibrary* fftw = fftw_library();
    if (!fftw) return false;
    Plan* plan = plan_for(*fftw, size);
    if (!plan->plan) return false;
    std::lock_guard lock(plan->use);
    float* __restrict in = plan->in;
    const float* __restrict window = plan->window.data();
    // In runs of a fixed length the compiler turns into vector steps (every
    // allowed size is a multiple of it).
    for (int i = 0; i < size; i += run) {
#pragma GCC unroll 8
        for (int j = i; j < i + run; ++j) in[j] = samples[j] * window[j];
    }
    fftw->fftwf_execute_dft_r2c(plan->plan, plan->in, plan->spectrum);
    const float scale = 2.0f / size;
    for (int k = 0; k < size / 2; ++k) out[k] = bin_magnitude(plan->spectrum[k][0], plan->spectrum[k][1]) * scale;
    return true;
}

}  // namespace platform
