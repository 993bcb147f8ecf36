#pragma once

#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

namespace bb::audio {

/// A value that may change over time: a constant, a ramp or a list of breakpoints.
/// In the data files it is written as `440`, `[440, 220]` (a ramp across the layer's gate)
/// or `[[0, 440], [0.1, 220]]` (time in seconds, value). Hertz-valued curves glide
/// exponentially, which is how pitch and filter sweeps sound even to the ear.
class Curve {
  public:
    Curve() = default;
    /// A constant curve.
    explicit Curve(double value);

    /// Reads a curve; `exponential` selects the glide for Hertz values. Throws on bad shapes.
    static Curve parse(const nlohmann::json& value, bool exponential);

    /// The value at `seconds` after the layer starts; `span` is the gate length that ramps use.
    double at(double seconds, double span) const;

    /// True when the value never changes, so callers can skip per-sample work.
    bool constant() const { return points_.size() == 1 && !ramp_; }

    /// Multiplies every value, used for random variation of scattered layers.
    void scale(double factor);

  private:
    std::vector<std::pair<double, double>> points_{{0.0, 0.0}};
    bool ramp_ = false;
    bool exponential_ = false;
};

} // namespace bb::audio
