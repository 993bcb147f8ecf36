/*
 * Filters a signal one sample at a time, carrying two state values from call to call. Samples must
 * therefore arrive in order, with one Filter per voice. The low, high and band outputs all come
 * from the same step, and the kind only picks which is returned.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace bb::audio {

Filter::Kind Filter::kindFromName(const std::string& name) {
    if (name == "lowpass")
        return Kind::Lowpass;
    if (name == "highpass")
        return Kind::Highpass;
    if (name == "bandpass")
        return Kind::Bandpass;
    throw std::runtime_error("unknown filter type '" + name + "'");
}

double Filter::process(double input, double cutoff, double sampleRate) {
    if (kind_ == Kind::None)
        return input;
    // The costly tan() is redone only when the requested cutoff changes. The sample rate is not
    // compared, so it must stay the same for one Filter.
    if (cutoff != lastCutoff_) {
        // Keep the cutoff below Nyquist; tan() runs away near it.
        const double fc = std::clamp(cutoff, 10.0, sampleRate * 0.45);
        g_ = std::tan(std::numbers::pi * fc / sampleRate);
        lastCutoff_ = cutoff;
    }
    // The floor of 0.1 keeps k at 10 or less, even for a zero resonance.
    const double k = 1.0 / std::max(resonance_, 0.1);
    const double a1 = 1.0 / (1.0 + g_ * (g_ + k));
    const double a2 = g_ * a1;
    const double a3 = g_ * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Both states are updated only after v1 and v2 have been computed from the old ones.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (kind_) {
    case Kind::Lowpass:
        return v2;
    case Kind::Highpass:
        return input - k * v1 - v2;
    case Kind::Bandpass:
        return k * v1; // unity gain at the centre, whatever the resonance
    case Kind::None:
        break;
    }
    return input;
}

} // namespace bb::audio
