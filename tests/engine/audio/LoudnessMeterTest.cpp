// The loudness meter against signals whose loudness is known: a 1 kHz tone reads its level
// minus 3 dB whatever the rate and gaps of silence around it, and a tone whose samples all
// miss its crests still shows its true peak.
#include "engine/audio/LoudnessMeter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<float> tone(double amplitude, double hz, int rate, double seconds, double phase = 0.0,
                        int channels = 1) {
    std::vector<float> out;
    const auto frames = static_cast<std::size_t>(rate * seconds);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / rate + phase));
        for (int c = 0; c < channels; ++c) {
            out.push_back(v);
        }
    }
    return out;
}

TEST(LoudnessMeter, AToneReadsItsLevelAtAnyRateAndSilenceIsGatedOut) {
    for (int rate : {22050, 44100, 48000}) {
        const auto quiet = engine::LoudnessMeter::measure(tone(0.1, 997.0, rate, 2.0), 1, rate);
        EXPECT_NEAR(quiet.lufs, -23.0, 0.15) << rate;
        // Both channels of a stereo tone add up: 3 dB louder.
        const auto stereo =
            engine::LoudnessMeter::measure(tone(0.1, 997.0, rate, 2.0, 0.0, 2), 2, rate);
        EXPECT_NEAR(stereo.lufs, -20.0, 0.15) << rate;
    }
    // Only the blocks that straddle the tone's ends are counted at part level.
    std::vector<float> gapped(44100 * 6, 0.0f);
    const auto burst = tone(0.1, 997.0, 44100, 4.0);
    std::copy(burst.begin(), burst.end(), gapped.begin() + 44100);
    EXPECT_NEAR(engine::LoudnessMeter::measure(gapped, 1, 44100).lufs, -23.0, 0.4);
    EXPECT_TRUE(
        std::isinf(engine::LoudnessMeter::measure(std::vector<float>(4410, 0.0f), 1, 44100).lufs));
}

TEST(LoudnessMeter, TheTruePeakFindsCrestsBetweenSamples) {
    // A quarter of the rate, shifted by an eighth of a turn: every sample sits at 0.707 of the
    // crest.
    const auto between = tone(0.5, 11025.0, 44100, 0.5, M_PI / 4.0);
    double samplePeak = 0.0;
    for (float v : between) {
        samplePeak = std::max(samplePeak, static_cast<double>(std::fabs(v)));
    }
    EXPECT_NEAR(samplePeak, 0.354, 0.01);
    EXPECT_NEAR(engine::LoudnessMeter::truePeak(between, 1), 0.5, 0.02);
}

} // namespace
