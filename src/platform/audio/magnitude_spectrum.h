// Magnitude spectrum of a block of mono samples (FFTW3, Hann window).
// Thread-safe: plans are made once; executions of one size take turns.
#pragma once

#include <cmath>

namespace platform {

// `size` samples in (256 or 1024, any power of two from 64 to 8192), size / 2
// magnitudes out: out[k] is bin k at k * rate / size Hz, scaled so a
// full-scale sine centred on a bin reads about 0.5. False for another size.
bool magnitude_spectrum(const float* samples, int size, float* out);

// |re + i im|, the value std::hypot gives for finite parts: as the C
// library's float hypot does it (squares exact in double, one root, rounded
// to float), but inline, as a call per bin cost more than the FFT.
inline float bin_magnitude(float re, float im) {
    const double re_d = re, im_d = im;
    return static_cast<float>(std::sqrt(re_d * re_d + im_d * im_d));
}

}  // namespace platform
