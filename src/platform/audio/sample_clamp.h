// Holding a run of samples within a bound: a decoded block before the
// effects, the summed mix before the device. Any thread; touches nothing but
// the samples.
#pragma once

namespace platform {

// Each sample within -limit .. limit, a NaN as 0; a -0 and the bounds
// themselves pass as they are.
void clamp_samples(float* samples, int count, float limit);

}  // namespace platform
