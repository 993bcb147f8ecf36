/*
 * Reads a layer description and renders it to mono samples. For each frame, render works out the
 * envelope level and the pitch, takes a sample from the oscillator or the FM pair, then applies
 * filter, drive and level in that order. Phase, filter state and noise generator are local to one
 * render call, so a Layer can be rendered repeatedly without one note affecting the next.
 */
#include "Layer.h"

#include "SampleRate.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

namespace bb::audio {
namespace {

Layer::Wave waveFromName(const std::string& name) {
    if (name == "sine")
        return Layer::Wave::Sine;
    if (name == "square")
        return Layer::Wave::Square;
    if (name == "saw")
        return Layer::Wave::Saw;
    if (name == "triangle")
        return Layer::Wave::Triangle;
    if (name == "noise")
        return Layer::Wave::Noise;
    throw std::runtime_error("unknown wave '" + name + "'");
}

// Band-limited step correction: takes the harsh aliasing off naive saw and square edges.
double polyBlep(double phase, double step) {
    // Phase and step are in cycles, and only the samples within one step of the wrap are
    // corrected. For a saw at phase 0 the result is -1, which lifts the naive value of -1 to 0,
    // the middle of the jump. A step of 0 matches neither branch, so nothing is divided by zero.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

Layer Layer::parse(const nlohmann::json& value) {
    static const char* const known[] = {"wave", "freq",    "ratio", "pitch", "detune",
                                        "pw",   "vibrato", "fm",    "start", "dur",
                                        "env",  "filter",  "gain",  "drive", "comment"};
    // Rejects misspelt fields instead of ignoring them. Keys inside "vibrato", "fm" and "filter"
    // are not checked, and a new layer field must be added to the list above. "comment" is
    // accepted but not read.
    for (const auto& [key, unused] : value.items()) {
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            throw std::runtime_error("unknown layer field '" + key + "'");
    }
    Layer layer;
    layer.wave_ = waveFromName(value.value("wave", std::string("sine")));
    if (value.contains("freq")) {
        layer.fixedFreq_ = true;
        layer.freq_ = Curve::parse(value["freq"], true);
    }
    layer.ratio_ = value.value("ratio", 1.0);
    if (value.contains("pitch"))
        layer.pitch_ = Curve::parse(value["pitch"], false);
    layer.detuneCents_ = value.value("detune", 0.0);
    // Keeps the pulse from closing up to a constant level at either end.
    layer.pulseWidth_ = std::clamp(value.value("pw", 0.5), 0.05, 0.95);
    if (value.contains("vibrato")) {
        const auto& v = value["vibrato"];
        // These defaults apply only when the block is present; without it the depth stays 0 and
        // vibrato is off.
        layer.vibratoRate_ = v.value("rate", 5.5);
        layer.vibratoDepth_ = v.value("depth", 0.2);
        layer.vibratoDelay_ = v.value("delay", 0.0);
    }
    if (value.contains("fm")) {
        const auto& fm = value["fm"];
        layer.fmRatio_ = fm.value("ratio", 2.0);
        layer.fmIndex_ = Curve::parse(fm.value("index", nlohmann::json(1.0)), false);
    }
    layer.start_ = value.value("start", 0.0);
    layer.dur_ = value.value("dur", -1.0);
    if (value.contains("env"))
        layer.env_ = Envelope::parse(value["env"]);
    if (value.contains("filter")) {
        const auto& f = value["filter"];
        layer.filterKind_ = Filter::kindFromName(f.value("type", std::string("lowpass")));
        layer.cutoff_ = Curve::parse(f.value("cutoff", nlohmann::json(2000.0)), true);
        layer.resonance_ = f.value("q", 0.707);
    }
    layer.gain_ = value.value("gain", 1.0);
    layer.drive_ = value.value("drive", 0.0);
    if (layer.start_ < 0.0)
        throw std::runtime_error("layer start must not be negative");
    return layer;
}

double Layer::length(double gate) const {
    // A layer's own duration wins over the gate, and 0 counts as one. Any LayerVariation is left
    // out here, so a rendered length can differ.
    return env_.length(dur_ >= 0.0 ? dur_ : gate);
}

double Layer::oscillator(double phase, double step, Random& noise) const {
    switch (wave_) {
    case Wave::Sine:
        return std::sin(2.0 * std::numbers::pi * phase);
    case Wave::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, step);
    case Wave::Square: {
        double v = phase < pulseWidth_ ? 1.0 : -1.0;
        v += polyBlep(phase, step);
        // Shifts the phase so that the falling edge lands on 0, where polyBlep expects a jump:
        // with width 0.25, phase 0.25 becomes 0. The sign is opposite to the rising edge.
        v -= polyBlep(std::fmod(phase + 1.0 - pulseWidth_, 1.0), step);
        // A narrow pulse sits off-centre; take its average away so basses add no DC offset.
        return v - (2.0 * pulseWidth_ - 1.0);
    }
    case Wave::Triangle:
        // Runs from -1 at phase 0 to 1 at 0.5 and back. It has no jumps, so it needs no step
        // correction.
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Noise:
        return noise.bipolar();
    }
    return 0.0;
}

void Layer::render(double noteFreq, double gate, double gain, const LayerVariation& variation,
                   std::vector<double>& out) const {
    const double heldFor = (dur_ >= 0.0 ? dur_ : gate) * variation.dur;
    // The extra frame makes up for the truncation and keeps the buffer from being empty.
    const auto frames = static_cast<std::size_t>(env_.length(heldFor) * kSampleRate) + 1;
    out.assign(frames, 0.0);
    // The product wraps modulo 2^32, and the odd factor keeps different seeds different.
    Random noise(variation.seed * 2654435761u + 12345u);
    Filter filter(filterKind_, resonance_);
    const double detune = std::pow(2.0, detuneCents_ / 1200.0);
    const double level = gain * gain_ * variation.gain;
    // Brings a full-scale sample back to 1 after the tanh below, whatever the drive.
    const double driveNorm = drive_ > 0.0 ? 1.0 / std::tanh(drive_) : 1.0;
    // Start partials at a seed-dependent phase so stacked layers do not all click in together.
    double phase = wave_ == Wave::Sine ? 0.0 : noise.unit();
    double modPhase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double amp = env_.at(t, heldFor);
        // The time check matters because the level is also 0 on the first frame of an attack. The
        // remaining frames were zeroed by assign.
        if (amp <= 0.0 && t > heldFor)
            break;
        double semis = pitch_.constant() ? pitch_.at(0, heldFor) : pitch_.at(t, heldFor);
        if (vibratoDepth_ > 0.0 && t > vibratoDelay_) {
            // Vibrato grows over a quarter of a second after its delay, so it is at half depth
            // 0.125 s in.
            const double fadeIn = std::min(1.0, (t - vibratoDelay_) / 0.25);
            semis += vibratoDepth_ * fadeIn * std::sin(2.0 * std::numbers::pi * vibratoRate_ * t);
        }
        const double base = fixedFreq_ ? freq_.at(t, heldFor) : noteFreq;
        // Twelve semitones double the frequency: a 440 Hz note with ratio 0.5 and pitch 12 is back
        // at 440 Hz.
        const double hz = base * ratio_ * detune * variation.freq * std::pow(2.0, semis / 12.0);
        // Half a cycle per sample is the highest pitch the sample rate can hold. The cap also
        // means one subtraction is enough to wrap the phase below.
        const double step = std::min(hz / kSampleRate, 0.5);
        double sample;
        // Other waves ignore the FM settings. The index is the swing of the phase in radians.
        if (fmRatio_ > 0.0 && wave_ == Wave::Sine) {
            const double index = fmIndex_.at(t, heldFor);
            sample = std::sin(2.0 * std::numbers::pi * phase +
                              index * std::sin(2.0 * std::numbers::pi * modPhase));
            // Needs fmod, since a large ratio can move the modulator more than a full cycle per
            // sample.
            modPhase = std::fmod(modPhase + step * fmRatio_, 1.0);
        } else {
            sample = oscillator(phase, step, noise);
        }
        phase += step;
        if (phase >= 1.0)
            phase -= 1.0;
        if (filterKind_ != Filter::Kind::None)
            sample = filter.process(sample, cutoff_.at(t, heldFor) * variation.cutoff, kSampleRate);
        // Drive comes before the envelope and gain, so the amount of distortion does not change as
        // the note fades or plays softer.
        if (drive_ > 0.0)
            sample = std::tanh(sample * drive_) * driveNorm;
        out[i] = sample * amp * level;
    }
}

} // namespace bb::audio
