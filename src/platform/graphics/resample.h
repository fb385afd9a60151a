// Scaling a whole surface into a new one of another size. Any thread.
#pragma once

#include "platform/graphics/graphics.h"
#include "platform/graphics/surface.h"

namespace platform {

// A w x h copy of source drawn with the given interpolation (edges padded,
// so no transparent fringe bleeds in); an empty surface when w or h <= 0.
Surface resample(const Surface& source, int w, int h,
                 InterpolationMode mode = InterpolationMode::HighQualityBicubic);

}  // namespace platform
