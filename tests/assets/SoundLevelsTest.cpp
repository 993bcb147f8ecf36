// The built sounds sit where the mix wants them: every clip whose description names a
// loudness reads it within 1 LU (or less, when its true peak already sits at its cap), no true
// peak passes its cap or -1 dBFS, and the blows, blocks, specials and voices of a fight stand
// clearly above the fight's music. Measured on the built files, as the game plays them.
#include "engine/audio/LoudnessMeter.h"
#include "engine/core/Assets.h"
#include "support/ShippedRoster.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Target {
    double lufs = 0.0;
    double peak = 0.0;
};

/// A built clip as the game reads it.
engine::Loudness measure(const engine::Assets& assets, const std::string& name) {
    const engine::AudioClip* clip = assets.clip(name);
    if (!clip || !assets.loadSamples(*clip)) {
        ADD_FAILURE() << "no built clip " << name;
        return {};
    }
    std::vector<float> samples;
    samples.reserve(clip->samples.size());
    for (std::int16_t v : clip->samples) {
        samples.push_back(static_cast<float>(v) / 32768.0f);
    }
    return engine::LoudnessMeter::measure(samples, clip->channels, clip->sampleRate);
}

void expectOnTarget(const std::string& clip, const engine::Loudness& got, Target want) {
    const double peakDb = engine::LoudnessMeter::decibels(got.truePeak);
    const double capDb = engine::LoudnessMeter::decibels(want.peak);
    EXPECT_LE(peakDb, std::min(capDb, -1.0) + 0.1) << clip << ": true peak";
    const bool atCap = peakDb > capDb - 0.5;
    if (atCap) {
        EXPECT_LT(got.lufs, want.lufs + 1.0) << clip;
    } else {
        EXPECT_NEAR(got.lufs, want.lufs, 1.0) << clip;
    }
}

nlohmann::json readJson(const fs::path& file) {
    return nlohmann::json::parse(std::ifstream(file), nullptr, true, true);
}

TEST(SoundLevels, EveryBuiltClipMeetsItsLoudnessAndPeakAndFightSoundsStandAboveTheMusic) {
    const fs::path source = fs::path(BB_SOURCE_DIR) / "assets" / "audio";
    const engine::Assets built(testing_support::builtAssets());
    std::map<std::string, double> loudness;
    for (const char* kind : {"effects", "music"}) {
        for (const auto& entry : fs::directory_iterator(source / kind)) {
            const nlohmann::json description = readJson(entry.path());
            if (!description.contains("loudness")) {
                continue;
            }
            const std::string clip = entry.path().stem().string();
            const engine::Loudness got = measure(built, clip);
            expectOnTarget(clip, got, {description["loudness"], description.value("peak", 0.89)});
            loudness[clip] = got.lufs;
        }
    }
    ASSERT_TRUE(loudness.count("music_fight")) << "the fight music has a loudness target";
    const double music = loudness["music_fight"];
    for (const char* blow :
         {"punch1", "punch2", "punch3", "weapon_hit", "block", "special_ai", "special_player"}) {
        ASSERT_TRUE(loudness.count(blow)) << blow << " has a loudness target";
        EXPECT_GE(loudness[blow], music + 6.0) << blow << " against the fight music";
    }

    const nlohmann::json voices = readJson(fs::path(BB_SOURCE_DIR) / "assets/data/voicelines.json");
    const Target voice{voices.at("loudness"), voices.value("peak", 0.89)};
    int lines = 0;
    for (const auto& entry : fs::directory_iterator(testing_support::builtAssets() / "voice")) {
        const std::string clip = entry.path().stem().string();
        const engine::Loudness got = measure(built, clip);
        expectOnTarget(clip, got, voice);
        EXPECT_GE(got.lufs, music + 6.0) << clip;
        ++lines;
    }
    EXPECT_EQ(lines, static_cast<int>(testing_support::shippedRoster().count() * 3))
        << "every fighter's three lines";
}

} // namespace
