// Magnitude spectrum of a block of mono samples (FFTW3, Hann window).
// Thread-safe: plans are made once; executions of one size take turns.
#pragma once

namespace platform {

// `size` samples in (256 or 1024, any power of two from 64 to 8192), size / 2
// magnitudes out: out[k] is bin k at k * rate / size Hz, scaled so a
// full-scale sine centred on a bin reads about 0.5. False for another size.
bool magnitude_spectrum(const float* samples, int size, float* out);

}  // namespace platform
