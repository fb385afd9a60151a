// FFTW opened on first use, not at program start: the spectrum is first
// drawn from played sound, after the window shows.
#pragma once

#include <fftw3.h>

#include "platform/library_loader.h"

namespace platform {

#define PLAYER_FFTW_FUNCTIONS(X) \
    X(fftwf_alloc_complex)       \
    X(fftwf_alloc_real) X(fftwf_destroy_plan) X(fftwf_execute_dft_r2c) X(fftwf_free) X(fftwf_plan_dft_r2c_1d)

struct FftwLibrary {
    PLAYER_FFTW_FUNCTIONS(PLAYER_LIBRARY_POINTER)
};

// The functions, loaded once by the first caller on any thread and kept for
// the program's life; null when the library or one of the functions is missing.
const FftwLibrary* fftw_library();

}  // namespace platform
