#pragma once

#include "AudioBuffer.h"
#include "Layer.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace bb::audio {

/// A playable sound made of layers sounding together: a brass patch, a bass, a kick drum.
/// Pitched layers follow the note; layers with a fixed "freq" (drums) ignore it.
class Instrument {
  public:
    /// Reads {"layers": [...], "legato": 0.9, "gain": 1}; throws on bad data.
    static Instrument parse(const nlohmann::json& value);

    /// Plays one note into `out` at `startFrame`: `freq` in Hz, `gate` the held time in
    /// seconds, `velocity` 0..1, `pan` -1 (left) .. 1 (right); `seed` varies noise per note.
    void play(AudioBuffer& out, long startFrame, double freq, double gate, double velocity,
              double pan, std::uint32_t seed) const;

    /// Fraction of a note's written length that it is held (the rest is a gap).
    double legato() const { return legato_; }

  private:
    std::vector<Layer> layers_;
    double legato_ = 0.9;
    double gain_ = 1.0;
};

} // namespace bb::audio
