#pragma once

#include "Curve.h"
#include "Envelope.h"
#include "Filter.h"
#include "Random.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace bb::audio {

/// Per-instance multipliers, so one layer description can sound slightly different each time
/// it is scattered (every clap of the applause) or played (every noise hit of a drum).
struct LayerVariation {
    double gain = 1.0;
    double freq = 1.0;
    double cutoff = 1.0;
    double dur = 1.0;
    std::uint32_t seed = 1;
};

/// One oscillator or noise source with its own pitch, filter and envelope: the building block
/// of both effects and instruments. See docs/audio.md for every field.
class Layer {
  public:
    enum class Wave { Sine, Square, Saw, Triangle, Noise };

    /// Reads a layer description; throws std::runtime_error with the reason on bad data.
    static Layer parse(const nlohmann::json& value);

    /// Renders the layer into `out` (resized to the layer's audible length, start offset
    /// excluded). `noteFreq` is used when the layer has no fixed "freq"; `gate` is how long the
    /// note is held unless the layer has its own "dur".
    void render(double noteFreq, double gate, double gain, const LayerVariation& variation,
                std::vector<double>& out) const;

    /// Seconds after the note or effect start at which this layer begins.
    double start() const { return start_; }

    /// Audible length in seconds (gate plus release) for a note held `gate` seconds.
    double length(double gate) const;

  private:
    double oscillator(double phase, double step, Random& noise) const;

    Wave wave_ = Wave::Sine;
    bool fixedFreq_ = false;
    Curve freq_{440.0};
    double ratio_ = 1.0;
    Curve pitch_{0.0}; // semitones added to the pitch over time (kick drops, risers)
    double detuneCents_ = 0.0;
    double pulseWidth_ = 0.5;
    double vibratoRate_ = 0.0;
    double vibratoDepth_ = 0.0; // semitones
    double vibratoDelay_ = 0.0;
    double fmRatio_ = 0.0;
    Curve fmIndex_{0.0};
    double start_ = 0.0;
    double dur_ = -1.0; // < 0: follow the note's gate
    Envelope env_;
    Filter::Kind filterKind_ = Filter::Kind::None;
    Curve cutoff_{20000.0};
    double resonance_ = 0.707;
    double gain_ = 1.0;
    double drive_ = 0.0;
};

} // namespace bb::audio
