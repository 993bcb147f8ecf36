#pragma once

#include <string>

namespace bb::audio {

/// Two-pole state-variable filter (trapezoidal form), stable while its cutoff moves every
/// sample, which the sweeps of whooshes and wah notes need.
class Filter {
  public:
    enum class Kind { None, Lowpass, Highpass, Bandpass };

    /// Parses "lowpass", "highpass" or "bandpass"; throws on anything else.
    static Kind kindFromName(const std::string& name);

    Filter() = default;
    Filter(Kind kind, double resonance) : kind_(kind), resonance_(resonance) {}

    /// Filters one sample at the given cutoff (Hz) for the given sample rate.
    double process(double input, double cutoff, double sampleRate);

  private:
    Kind kind_ = Kind::None;
    double resonance_ = 0.707;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
    double lastCutoff_ = -1.0;
    double g_ = 0.0;
};

} // namespace bb::audio
