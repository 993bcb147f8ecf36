/*
 * Reads a sound effect from JSON and renders it to a mono buffer. Fixed layers are mixed once at
 * their own start times, while scatters repeat their layers at random moments with random
 * variation. Parsing rejects bad input up front, and rendering then mixes, fades the end and
 * normalises, in that order. All randomness derives from the effect's seed.
 */
#include "Effect.h"

#include "Random.h"
#include "SampleRate.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace bb::audio {
namespace {

// Effects play their layers at a nominal pitch; only layers without a "freq" use it.
constexpr double kNominalFreq = 440.0;
constexpr double kDefaultGate = 0.1;

std::vector<Layer> parseLayers(const nlohmann::json& list) {
    if (!list.is_array() || list.empty())
        throw std::runtime_error("\"layers\" must be a non-empty list");
    std::vector<Layer> layers;
    for (const auto& layer : list)
        layers.push_back(Layer::parse(layer));
    return layers;
}

} // namespace

// Either list may be absent, but not both. Missing settings fall back to the defaults given here
// or in the members.
Effect Effect::parse(const nlohmann::json& value) {
    Effect effect;
    if (value.contains("layers"))
        effect.layers_ = parseLayers(value["layers"]);
    for (const auto& s : value.value("scatter", nlohmann::json::array())) {
        Scatter scatter;
        scatter.layers = parseLayers(s.at("layers"));
        scatter.count = s.value("count", 10);
        scatter.from = s.value("from", 0.0);
        scatter.to = s.value("to", 1.0);
        if (s.contains("swell"))
            scatter.swell = Curve::parse(s["swell"], false);
        const auto vary = s.value("vary", nlohmann::json::object());
        scatter.varyGain = vary.value("gain", 0.0);
        scatter.varyFreq = vary.value("freq", 0.0);
        scatter.varyCutoff = vary.value("cutoff", 0.0);
        scatter.varyDur = vary.value("dur", 0.0);
        if (scatter.count < 0 || scatter.to < scatter.from)
            throw std::runtime_error("scatter needs count >= 0 and from <= to");
        effect.scatters_.push_back(std::move(scatter));
    }
    if (effect.layers_.empty() && effect.scatters_.empty())
        throw std::runtime_error("an effect needs \"layers\" or \"scatter\"");
    // Any length that is not positive, such as this default, makes the renderer use the natural
    // length.
    effect.length_ = value.value("length", -1.0);
    effect.peak_ = value.value("peak", effect.peak_);
    effect.fadeOut_ = value.value("fadeOut", effect.fadeOut_);
    effect.seed_ = value.value("seed", 1u);
    if (effect.peak_ <= 0.0 || effect.peak_ > 1.0)
        throw std::runtime_error("peak must be in (0, 1]");
    return effect;
}

// Finds when the last sound could end, assuming the latest scatter moment and the longest
// variation. With to = 1.0, a layer start of 0.1, a layer length of 0.4 and varyDur = 0.5, that is
// 1.0 + 0.1 + 0.6 = 1.7 seconds.
double Effect::naturalLength() const {
    double end = 0.0;
    for (const auto& layer : layers_)
        end = std::max(end, layer.start() + layer.length(kDefaultGate));
    for (const auto& scatter : scatters_) {
        for (const auto& layer : scatter.layers) {
            const double longest = layer.length(kDefaultGate) * (1.0 + scatter.varyDur);
            end = std::max(end, scatter.to + layer.start() + longest);
        }
    }
    return end;
}

AudioBuffer Effect::render() const {
    const double seconds = length_ > 0.0 ? length_ : naturalLength();
    // The cast rounds down, so the extra frame covers the lost fraction and keeps the buffer from
    // being empty. Layers that run past an explicit length are cut off there.
    AudioBuffer out(static_cast<std::size_t>(seconds * kSampleRate) + 1, 1, false);
    std::vector<double> voice;
    LayerVariation plain;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // Gives each layer its own seed: effect seed 2 and layer 1 make 15839.
        plain.seed = seed_ * 7919u + static_cast<std::uint32_t>(i);
        layers_[i].render(kNominalFreq, kDefaultGate, 1.0, plain, voice);
        out.addMono(voice, std::lround(layers_[i].start() * kSampleRate), 1.0, 1.0);
    }
    // One generator serves all scatters in turn, so changing a count, or the order of the draws
    // below, alters every later repeat.
    Random random(seed_);
    for (const auto& scatter : scatters_) {
        for (int n = 0; n < scatter.count; ++n) {
            const double when = scatter.from + (scatter.to - scatter.from) * random.unit();
            LayerVariation v;
            // The swell is read at the time within the effect, in seconds. Its span is 0, so a
            // two-number ramp would stay at its end value; a changing swell needs breakpoints.
            v.gain = scatter.swell.at(when, 0.0) * (1.0 - scatter.varyGain * random.unit());
            // Variation is in octaves: with varyFreq = 1, a draw of 1 doubles the frequency and -1
            // halves it.
            v.freq = std::pow(2.0, scatter.varyFreq * random.bipolar());
            v.cutoff = std::pow(2.0, scatter.varyCutoff * random.bipolar());
            v.dur = 1.0 + scatter.varyDur * random.bipolar();
            v.seed = random.next();
            // All layers of one repeat share the same variation, seed included, so they shift
            // together.
            for (const auto& layer : scatter.layers) {
                layer.render(kNominalFreq, kDefaultGate, 1.0, v, voice);
                out.addMono(voice, std::lround((when + layer.start()) * kSampleRate), 1.0, 1.0);
            }
        }
    }
    // A short fade keeps a truncated tail from ending on a click.
    const auto fadeFrames =
        std::min(out.frames(), static_cast<std::size_t>(fadeOut_ * kSampleRate));
    // Counts back from the last frame, which becomes zero. A fade of 4 frames ends with gains
    // 0.75, 0.5, 0.25 and 0.
    for (std::size_t i = 0; i < fadeFrames; ++i) {
        const std::size_t frame = out.frames() - 1 - i;
        out.at(frame, 0) *= static_cast<double>(i) / static_cast<double>(fadeFrames);
    }
    // Measured after the fade, so the loudest sample that remains lands on the wanted peak. A
    // silent buffer is left alone to avoid dividing by zero.
    const double peak = out.peak();
    if (peak > 0.0)
        out.scale(peak_ / peak);
    return out;
}

} // namespace bb::audio
