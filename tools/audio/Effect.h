#pragma once

#include "AudioBuffer.h"
#include "Curve.h"
#include "Layer.h"

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace bb::audio {

/// A one-shot sound effect: fixed layers plus optional scattered bursts (claps, shards),
/// rendered mono and scaled to a target peak.
class Effect {
  public:
    /// Reads an effect file's JSON; throws std::runtime_error on bad data.
    static Effect parse(const nlohmann::json& value);

    /// Renders the effect; the result is mono, at kSampleRate, never above the target peak.
    AudioBuffer render() const;

  private:
    /// Many copies of the same layers at random times, each slightly varied.
    struct Scatter {
        std::vector<Layer> layers;
        int count = 0;
        double from = 0.0;
        double to = 1.0;
        Curve swell{1.0}; // gain by time of the burst, in seconds from the effect start
        double varyGain = 0.0;
        double varyFreq = 0.0;   // octaves either way
        double varyCutoff = 0.0; // octaves either way
        double varyDur = 0.0;    // fraction either way
    };

    double naturalLength() const;

    std::vector<Layer> layers_;
    std::vector<Scatter> scatters_;
    double length_ = -1.0;
    double peak_ = 0.9;
    double fadeOut_ = 0.01;
    std::uint32_t seed_ = 1;
};

} // namespace bb::audio
