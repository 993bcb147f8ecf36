/*
 * Turns interleaved samples into a gated loudness and an oversampled peak. measure runs every
 * channel through two filters, adds up the squared results, averages them over overlapping blocks
 * and then averages the blocks that pass two gates. Averages stay in mean squares throughout;
 * blockLoudness converts to decibels only for comparing with a gate and for the result. truePeak
 * works on the unfiltered samples.
 */
#include "engine/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A second-order filter whose coefficients are already divided by a0. z1 and z2 carry the past of
// one signal from sample to sample, so each channel needs its own instance, fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

/// The two stages of the K-weighting, designed for any sample rate from their analogue
/// corner frequencies, gains and quality factors (at 48 kHz they give the published
/// coefficients).
Biquad presenceShelf(int rate) {
    const double gainDb = 3.999843853973347, q = 0.7071752369554196, fc = 1681.974450955533;
    const double k = std::tan(kPi * fc / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    // Very low frequencies pass with gain 1, while those near half the sample rate are raised by
    // vh, here about 1.58 (4 dB).
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad lowCut(int rate) {
    const double q = 0.5003270373238773, fc = 38.13547087602444;
    const double k = std::tan(kPi * fc / rate);
    const double a0 = 1.0 + k / q + k * k;
    // The numerator 1, -2, 1 adds up to zero, so a constant offset in the samples adds nothing
    // once the filter has settled.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double blockLoudness(double meanSquare) {
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare)
                            : -std::numeric_limits<double>::infinity();
}

} // namespace

double LoudnessMeter::decibels(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

double LoudnessMeter::truePeak(const std::vector<float>& samples, int channels) {
    if (channels <= 0) {
        return 0.0;
    }
    const long frames = static_cast<long>(samples.size()) / channels;
    // Windowed-sinc interpolation at the three points between each pair of samples, from the
    // kTaps samples on either side; the weights are the same for every point, so they are
    // worked out once.
    constexpr int kTaps = 6;
    constexpr int kWidth = 2 * kTaps;
    double weights[3][kWidth];
    for (int phase = 1; phase < 4; ++phase) {
        for (int j = 0; j < kWidth; ++j) {
            const int k = j - kTaps + 1;
            // k runs from -5 to 6 and phase / 4 is never whole, so x is never 0 and the division
            // below is defined. Halfway (phase 2), the neighbours k = 0 and k = 1 lie at 0.5 and
            // -0.5 and get equal weights of about 0.63.
            const double x = phase / 4.0 - k; // distance from sample n + k
            const double window = 0.5 + 0.5 * std::cos(kPi * x / kTaps);
            weights[phase - 1][j] = std::sin(kPi * x) / (kPi * x) * window;
        }
    }
    double peak = 0.0;
    for (int ch = 0; ch < channels; ++ch) {
        auto at = [&](long i) {
            // Positions before the start and past the end read as silence, so the interpolation
            // needs no special case at the edges.
            return i < 0 || i >= frames ? 0.0 : static_cast<double>(samples[i * channels + ch]);
        };
        for (long n = 0; n < frames; ++n) {
            peak = std::max(peak, std::fabs(at(n)));
            for (const auto& w : weights) {
                double sum = 0.0;
                for (int j = 0; j < kWidth; ++j) {
                    sum += at(n + j - kTaps + 1) * w[j];
                }
                peak = std::max(peak, std::fabs(sum));
            }
        }
    }
    return peak;
}

Loudness LoudnessMeter::measure(const std::vector<float>& samples, int channels, int sampleRate) {
    Loudness result;
    result.lufs = -std::numeric_limits<double>::infinity();
    if (channels <= 0 || sampleRate <= 0 || samples.empty()) {
        return result;
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    // Squared K-weighted samples, summed over the channels.
    std::vector<double> power(frames, 0.0);
    for (int ch = 0; ch < channels; ++ch) {
        Biquad shelf = presenceShelf(sampleRate);
        Biquad cut = lowCut(sampleRate);
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = cut.run(shelf.run(samples[i * channels + ch]));
            power[i] += y * y;
        }
    }
    // At 48 kHz a block is 19200 frames and a step 4800, so one second gives 7 blocks, starting at
    // 0 to 28800. The step is at least 1, or the loop over the blocks would never end at very low
    // rates.
    const auto block = std::min(frames, static_cast<std::size_t>(sampleRate * 0.4));
    const auto step = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate * 0.1));
    std::vector<double> blocks;
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i) {
        prefix[i + 1] = prefix[i] + power[i];
    }
    for (std::size_t start = 0; start + block <= frames; start += step) {
        blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
    }
    // Averages the blocks strictly louder than the gate; with none it gives 0, which blockLoudness
    // turns into -inf.
    auto gatedMean = [&blocks](double gate) {
        double sum = 0.0;
        int count = 0;
        for (double z : blocks) {
            if (blockLoudness(z) > gate) {
                sum += z;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    // Blocks of mean square 0.1 and 0.001 are at about -10.7 and -30.7. Their mean, 0.0505, is at
    // about -13.7, which puts the second gate at -23.7; the quiet block falls out and the result
    // is -10.7.
    result.lufs = blockLoudness(gatedMean(blockLoudness(absolute) - 10.0));
    result.truePeak = truePeak(samples, channels);
    return result;
}

} // namespace engine
