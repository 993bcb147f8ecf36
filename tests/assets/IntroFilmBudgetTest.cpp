// The built intro film stays small enough for a phone's first visit and sits beside the menu
// music that follows it: its size on disk, its pictures' size, and its sound decoded the way
// the desktop plays it and read by the game's own loudness meter.
#include "engine/audio/LoudnessMeter.h"
#include "engine/core/Assets.h"
#include "engine/platform/sdl/VideoDecoder.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Every byte a first visit downloads for the film.
constexpr std::uintmax_t kMostBytes = 400'000;
/// A phone shows the film at about 400 CSS px high; fewer lines than this would show.
constexpr int kFewestLines = 480;
/// How far the film may stand above the menu music before the cut to the menu jumps.
constexpr double kMostLoudnessAboveMenu = 6.0;
constexpr double kMostTruePeakDb = -1.0;

double menuMusicLufs(const engine::Assets& assets) {
    const engine::AudioClip* clip = assets.clip("music_menu");
    if (!clip || !assets.loadSamples(*clip)) {
        ADD_FAILURE() << "no built menu music";
        return 0.0;
    }
    std::vector<float> samples;
    samples.reserve(clip->samples.size());
    for (std::int16_t v : clip->samples) {
        samples.push_back(static_cast<float>(v) / 32768.0f);
    }
    return engine::LoudnessMeter::measure(samples, clip->channels, clip->sampleRate).lufs;
}

TEST(IntroFilmBudget, TheBuiltFilmIsSmallSharpEnoughAndLevelledAgainstTheMenuMusic) {
    const fs::path film = testing_support::builtAssets() / "video" / "introvideo.mp4";
    if (!fs::exists(film)) {
        GTEST_SKIP() << "the build made no intro video";
    }
    EXPECT_LE(fs::file_size(film), kMostBytes);

    std::string error;
    auto library = engine::FfmpegLibrary::shared(error);
    if (!library) {
        GTEST_SKIP() << "FFmpeg cannot be opened here: " << error;
    }
    engine::VideoDecoder decoder(library);
    ASSERT_TRUE(decoder.open(film.string(), error)) << error;
    EXPECT_GE(decoder.height(), kFewestLines);
    EXPECT_EQ(decoder.displayWidth() * 9, decoder.height() * 16) << "a 16:9 picture";
    engine::VideoPicture picture;
    std::vector<float> sound;
    int pictures = 0;
    while (decoder.next(picture, sound)) {
        ++pictures;
    }
    EXPECT_EQ(pictures, 150) << "5 s at 30 pictures a second";
    ASSERT_GT(decoder.soundRate(), 0) << "the film has its sound track";
    ASSERT_FALSE(sound.empty());

    const engine::Loudness got =
        engine::LoudnessMeter::measure(sound, decoder.soundChannels(), decoder.soundRate());
    const double menu = menuMusicLufs(engine::Assets(testing_support::builtAssets()));
    EXPECT_LE(engine::LoudnessMeter::decibels(got.truePeak), kMostTruePeakDb);
    EXPECT_LE(got.lufs, menu + kMostLoudnessAboveMenu) << "the menu music reads " << menu;
    // Not so quiet either that the menu music comes in as the louder of the two.
    EXPECT_GE(got.lufs, menu) << "the menu music reads " << menu;
}

} // namespace
