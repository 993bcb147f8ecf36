#pragma once

#include <nlohmann/json_fwd.hpp>

namespace bb::audio {

/// Attack-hold-decay-sustain-release amplitude shape, all times in seconds.
/// Written in the data files as {"attack": 0.01, "decay": 0.2, "sustain": 0.5, "release": 0.1}.
class Envelope {
  public:
    /// Reads an envelope; missing fields keep the defaults (a short click-free organ shape).
    static Envelope parse(const nlohmann::json& value);

    /// Level in [0, 1] at `seconds` after note-on, for a note held for `gate` seconds.
    double at(double seconds, double gate) const;

    /// Seconds after note-on when the sound has fully died away.
    double length(double gate) const;

  private:
    double held(double seconds) const;

    double attack_ = 0.005;
    double hold_ = 0.0;
    double decay_ = 0.0;
    double sustain_ = 1.0;
    double release_ = 0.02;
    double curve_ = 2.0; // >1 makes decays and releases fall fast, then linger: more natural
};

} // namespace bb::audio
