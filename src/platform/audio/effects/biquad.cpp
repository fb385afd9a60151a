#include "platform/audio/effects/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {
constexpr double max_bandwidth_argument = 10;
}  // namespace

BiquadCoefficients design_biquad(const BiquadShape& shape, int rate) {
    const double f0 = std::clamp(shape.center_hz, 1.0, rate * 0.499);
    const double w0 = 2 * std::numbers::pi * f0 / rate;
    const double cos_w0 = std::cos(w0), sin_w0 = std::sin(w0);
    const double a = std::pow(10.0, shape.gain_db / 40);
    // Near the Nyquist frequency the warped width of a wide band grows without
    // bound and its sinh runs past any number; a band that wide passes as one
    // of sinh(10), which already spans far more than the audible range.
    double alpha = shape.bandwidth_octaves > 0
                       ? sin_w0 * std::sinh(std::min(std::numbers::ln2 / 2 * shape.bandwidth_octaves * w0 / sin_w0,
                                                     max_bandwidth_argument))
                       : sin_w0 / (2 * std::max(shape.q, 1e-3));
    if (shape.filter == BiquadFilter::LowShelf || shape.filter == BiquadFilter::HighShelf) {
        double slope = shape.shelf_slope > 0 ? shape.shelf_slope : 1;
        alpha = sin_w0 / 2 * std::sqrt(std::max(0.0, (a + 1 / a) * (1 / slope - 1) + 2));
    }
    double b0, b1, b2, a0, a1, a2;
    const double root = 2 * std::sqrt(a) * alpha;
    switch (shape.filter) {
        case BiquadFilter::LowPass:
            b0 = (1 - cos_w0) / 2, b1 = 1 - cos_w0, b2 = b0, a0 = 1 + alpha, a1 = -2 * cos_w0, a2 = 1 - alpha;
            break;
        case BiquadFilter::HighPass:
            b0 = (1 + cos_w0) / 2, b1 = -(1 + cos_w0), b2 = b0, a0 = 1 + alpha, a1 = -2 * cos_w0, a2 = 1 - alpha;
            break;
        case BiquadFilter::BandPass:  // constant 0 dB peak gain
            b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cos_w0, a2 = 1 - alpha;
            break;
        case BiquadFilter::BandPassQ:  // constant skirt gain, peak gain q
            b0 = sin_w0 / 2, b1 = 0, b2 = -sin_w0 / 2, a0 = 1 + alpha, a1 = -2 * cos_w0, a2 = 1 - alpha;
            break;
        case BiquadFilter::Notch:
            b0 = 1, b1 = -2 * cos_w0, b2 = 1, a0 = 1 + alpha, a1 = -2 * cos_w0, a2 = 1 - alpha;
            break;
        case BiquadFilter::AllPass:
            b0 = 1 - alpha, b1 = -2 * cos_w0, b2 = 1 + alpha, a0 = 1 + alpha, a1 = -2 * cos_w0, a2 = 1 - alpha;
            break;
        case BiquadFilter::PeakingEq:
            b0 = 1 + alpha * a, b1 = -2 * cos_w0, b2 = 1 - alpha * a, a0 = 1 + alpha / a, a1 = -2 * cos_w0,
            a2 = 1 - alpha / a;
            break;
        case BiquadFilter::LowShelf:
            b0 = a * ((a + 1) - (a - 1) * cos_w0 + root), b1 = 2 * a * ((a - 1) - (a + 1) * cos_w0),
            b2 = a * ((a + 1) - (a - 1) * cos_w0 - root), a0 = (a + 1) + (a - 1) * cos_w0 + root,
            a1 = -2 * ((a - 1) + (a + 1) * cos_w0), a2 = (a + 1) + (a - 1) * cos_w0 - root;
            break;
        case BiquadFilter::HighShelf:
        default:
            b0 = a * ((a + 1) + (a - 1) * cos_w0 + root), b1 = -2 * a * ((a - 1) + (a + 1) * cos_w0),
            b2 = a * ((a + 1) + (a - 1) * cos_w0 - root), a0 = (a + 1) - (a - 1) * cos_w0 + root,
            a1 = 2 * ((a - 1) - (a + 1) * cos_w0), a2 = (a + 1) - (a - 1) * cos_w0 - root;
            break;
    }
    return BiquadCoefficients{static_cast<float>(b0 / a0), static_cast<float>(b1 / a0), static_cast<float>(b2 / a0),
                              static_cast<float>(a1 / a0), static_cast<float>(a2 / a0)};
}

BiquadCoefficients BiquadProcessor::design() const {
    return design_biquad(BiquadShape{static_cast<BiquadFilter>(params_.filter), params_.center_hz, params_.gain_db,
                                     params_.bandwidth_octaves, params_.q, params_.shelf_slope},
                         rate_);
}

}  // namespace platform
