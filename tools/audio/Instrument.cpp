/*
 * Plays a note by rendering its layers one after another and mixing them into the output buffer.
 * The layers share the note's pitch, gate and pan, but each gets its own seed and start offset.
 * play changes nothing in the instrument, so the same arguments give the same note again.
 */
#include "Instrument.h"

#include "SampleRate.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

namespace bb::audio {

Instrument Instrument::parse(const nlohmann::json& value) {
    Instrument instrument;
    if (!value.contains("layers") || !value["layers"].is_array() || value["layers"].empty())
        throw std::runtime_error("an instrument needs a non-empty \"layers\" list");
    for (const auto& layer : value["layers"])
        instrument.layers_.push_back(Layer::parse(layer));
    instrument.legato_ = value.value("legato", instrument.legato_);
    instrument.gain_ = value.value("gain", instrument.gain_);
    return instrument;
}

void Instrument::play(AudioBuffer& out, long startFrame, double freq, double gate, double velocity,
                      double pan, std::uint32_t seed) const {
    // Equal-power pan keeps a sound equally loud as it moves across the stereo field.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    // Scaled by sqrt(2) so that a centred note has gain 1 on both sides; hard left gives about
    // 1.414 and 0. Mono ignores pan.
    const double left = out.channels() == 1 ? 1.0 : std::cos(angle) * std::numbers::sqrt2;
    const double right = out.channels() == 1 ? 1.0 : std::sin(angle) * std::numbers::sqrt2;
    // Reused by all layers, since render overwrites it completely.
    std::vector<double> voice;
    LayerVariation variation;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // Gives the layers of one note different seeds: note seed 2 yields 62, 63 and so on.
        variation.seed = seed * 31u + static_cast<std::uint32_t>(i);
        layers_[i].render(freq, gate, velocity * gain_, variation, voice);
        const long offset = std::lround(layers_[i].start() * kSampleRate);
        out.addMono(voice, startFrame + offset, left, right);
    }
}

} // namespace bb::audio
