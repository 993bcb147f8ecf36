#include "Level.h"

#include "engine/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bb::audio {
namespace {

std::vector<float> interleaved(const AudioBuffer& buffer, double gain, double ceiling) {
    std::vector<float> samples;
    samples.reserve(buffer.frames() * static_cast<std::size_t>(buffer.channels()));
    const double knee = 0.6 * ceiling;
    for (std::size_t f = 0; f < buffer.frames(); ++f) {
        for (int c = 0; c < buffer.channels(); ++c) {
            double v = buffer.at(f, c) * gain;
            const double m = std::fabs(v);
            if (ceiling > 0.0 && m > knee) {
                // tanh joins the straight part with slope 1 and never reaches the ceiling.
                const double room = ceiling - knee;
                v = std::copysign(knee + room * std::tanh((m - knee) / room), v);
            }
            samples.push_back(static_cast<float>(v));
        }
    }
    return samples;
}

} // namespace

double levelTo(AudioBuffer& buffer, double lufs, double peakCap, int sampleRate, bool saturate) {
    const int channels = buffer.channels();
    const engine::Loudness now =
        engine::LoudnessMeter::measure(interleaved(buffer, 1.0, 0.0), channels, sampleRate);
    if (!std::isfinite(now.lufs) || now.truePeak <= 0.0) {
        return now.lufs; // silence stays silence
    }
    double gain = std::pow(10.0, (lufs - now.lufs) / 20.0);
    double ceiling = 0.0;
    std::vector<float> out;
    if (saturate && now.truePeak * gain > peakCap) {
        // The bent peaks lose loudness, so the gain is raised until the body gets there.
        // A little under the cap, for the overs the bending leaves between samples.
        ceiling = 0.95 * peakCap;
        for (int round = 0; round < 8; ++round) {
            out = interleaved(buffer, gain, ceiling);
            const double reached = engine::LoudnessMeter::measure(out, channels, sampleRate).lufs;
            if (std::fabs(reached - lufs) < 0.05) {
                break;
            }
            gain *= std::pow(10.0, (lufs - reached) / 20.0);
        }
    } else if (now.truePeak * gain > peakCap) {
        gain = peakCap / now.truePeak;
    }
    out = interleaved(buffer, gain, ceiling);
    // Whatever bending left over the cap between samples is taken off evenly.
    const double peak = engine::LoudnessMeter::truePeak(out, channels);
    const double trim = peak > peakCap ? peakCap / peak : 1.0;
    std::size_t i = 0;
    for (std::size_t f = 0; f < buffer.frames(); ++f) {
        for (int c = 0; c < channels; ++c) {
            buffer.at(f, c) = out[i++] * trim;
        }
    }
    std::vector<float> final = interleaved(buffer, 1.0, 0.0);
    return engine::LoudnessMeter::measure(final, channels, sampleRate).lufs;
}

} // namespace bb::audio
