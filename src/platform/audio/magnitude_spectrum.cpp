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

struct Plan {
    explicit Plan(const FftwLibrary& library) : fftw(library) {}
    const FftwLibrary& fftw;
    fftwf_plan plan = nullptr;
    std::vector<float> window;
    ~Plan() {
        if (plan) fftw.fftwf_destroy_plan(plan);
    }
};

// FFTW's planner is not thread-safe; executing a finished plan on new arrays is.
const Plan* plan_for(const FftwLibrary& fftw, int size) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<Plan>> plans;
    std::lock_guard lock(mutex);
    auto& slot = plans[size];
    if (!slot) {
        auto plan = std::make_unique<Plan>(fftw);
        float* in = fftw.fftwf_alloc_real(size);
        fftwf_complex* out = fftw.fftwf_alloc_complex(size / 2 + 1);
        plan->plan = fftw.fftwf_plan_dft_r2c_1d(size, in, out, FFTW_ESTIMATE);
        fftw.fftwf_free(in);
        fftw.fftwf_free(out);
        plan->window.resize(size);
        for (int i = 0; i < size; ++i)
            plan->window[i] = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * i / size);
        slot = std::move(plan);
    }
    return slot.get();
}

}  // namespace

bool magnitude_spectrum(const float* samples, int size, float* out) {
    if (size < 64 || size > 8192 || (size & (size - 1)) != 0) return false;
    const FftwLibrary* fftw = fftw_library();
    if (!fftw) return false;
    const Plan* plan = plan_for(*fftw, size);
    if (!plan->plan) return false;
    float* in = fftw->fftwf_alloc_real(size);
    fftwf_complex* spectrum = fftw->fftwf_alloc_complex(size / 2 + 1);
    for (int i = 0; i < size; ++i) in[i] = samples[i] * plan->window[i];
    fftw->fftwf_execute_dft_r2c(plan->plan, in, spectrum);
    float scale = 2.0f / size;
    for (int k = 0; k < size / 2; ++k) out[k] = std::hypot(spectrum[k][0], spectrum[k][1]) * scale;
    fftw->fftwf_free(in);
    fftw->fftwf_free(spectrum);
    return true;
}

}  // namespace platform
