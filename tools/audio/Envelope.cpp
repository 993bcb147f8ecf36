/*
 * Turns stage times into a level for a moment in a note. held gives the level while the note is
 * down; at follows it up to the gate, then fades from there. length must agree with at about when
 * silence begins.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace bb::audio {

Envelope Envelope::parse(const nlohmann::json& value) {
    Envelope env;
    if (value.is_null())
        return env;
    env.attack_ = value.value("attack", env.attack_);
    env.hold_ = value.value("hold", env.hold_);
    env.decay_ = value.value("decay", env.decay_);
    // Read after decay because the default depends on it: a decay of 0.2 alone fades to 0, no
    // decay holds at 1.
    env.sustain_ = value.value("sustain", env.decay_ > 0.0 ? 0.0 : 1.0);
    env.release_ = value.value("release", env.release_);
    env.curve_ = value.value("curve", env.curve_);
    if (env.attack_ < 0 || env.hold_ < 0 || env.decay_ < 0 || env.release_ < 0 || env.curve_ <= 0)
        throw std::runtime_error("envelope times must not be negative");
    return env;
}

double Envelope::held(double t) const {
    if (t < attack_)
        return t / attack_;
    t -= attack_;
    if (t < hold_)
        return 1.0;
    t -= hold_;
    if (decay_ <= 0.0)
        return sustain_;
    if (t >= decay_)
        return sustain_;
    // With decay 0.2, sustain 0.5 and curve 2, halfway gives 0.5 + 0.5 * 0.25 = 0.625.
    return sustain_ + (1.0 - sustain_) * std::pow(1.0 - t / decay_, curve_);
}

double Envelope::at(double seconds, double gate) const {
    if (seconds < 0.0)
        return 0.0;
    if (seconds < gate)
        return held(seconds);
    const double fromRelease = seconds - gate;
    if (release_ <= 0.0 || fromRelease >= release_)
        return 0.0;
    // Starting from held(gate) avoids a jump when a note ends mid-attack: attack 0.01 and gate
    // 0.005 release from 0.5.
    return held(gate) * std::pow(1.0 - fromRelease / release_, curve_);
}

double Envelope::length(double gate) const {
    // A note with no sustain is silent once its decay is over, even while still held.
    if (sustain_ <= 0.0 && decay_ > 0.0)
        return std::min(gate, attack_ + hold_ + decay_) + release_;
    return gate + release_;
}

} // namespace bb::audio
