#include "engine/platform/sdl/FfmpegVideoPlayer.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSetup.h"
#include "engine/platform/sdl/SdlAudioMixer.h"
#include "engine/platform/sdl/VideoDecoder.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/platform/SdlTestDrivers.h"
#include "tests/support/TestEngine.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::FfmpegVideoPlayer;

const char* const kIntro = "video/introvideo.mp4";

/// Pushes a window event at 100 ms and a key press at 300 ms into a playing film.
Uint32 SDLCALL interrupt(Uint32, void* step) {
    int& n = *static_cast<int*>(step);
    SDL_Event e{};
    if (n++ == 0) {
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
        return 200;
    }
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    e.key.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
    return 0;
}

class FfmpegVideoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::useHeadlessSdlDrivers();
        engine::EngineConfig config;
        config.assetDir = testing_support::builtAssets();
        config.headless = false;
        game = std::make_unique<engine::Engine>(config);
        std::string error;
        platform = engine::createPlatform(*game, error);
        ASSERT_TRUE(platform) << error;
        player = dynamic_cast<FfmpegVideoPlayer*>(game->service<engine::VideoPlayer>());
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        platform.reset();
        game.reset();
    }
    void needIntro() {
        if (!std::filesystem::exists(testing_support::builtAssets() / kIntro)) {
            GTEST_SKIP() << "the build made no intro video";
        }
    }

    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::Platform> platform;
    FfmpegVideoPlayer* player = nullptr;
};

TEST_F(FfmpegVideoPlayerTest, PlaysEveryPictureAndGivesTheGameItsScreenBack) {
    needIntro();
    ASSERT_TRUE(player->play(kIntro));
    const auto& played = player->lastPlayback();
    EXPECT_TRUE(played.opened);
    EXPECT_FALSE(played.skipped);
    ASSERT_GT(played.containerFrames, 0);
    // The decoder holds the last pictures back until it is drained at the end of the file.
    EXPECT_EQ(played.picturesDecoded, played.containerFrames);
    // A late picture may be dropped, but never two in a row.
    EXPECT_GE(played.picturesShown * 2, played.picturesDecoded);
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(game->service<engine::RenderTarget>()->renderer(), &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
}

TEST_F(FfmpegVideoPlayerTest, KeyPressSkipsAndWindowEventsStillReachTheGame) {
    needIntro();
    // Space is held when the film starts and let go while the game is held.
    game->input().queue({engine::InputEvent::Type::KeyDown, 0, {}, "space"});
    platform->run(*game, 1);
    ASSERT_TRUE(game->input().keyHeld("space"));

    // The skipping press must come after the film has started. FFmpeg's libraries are opened
    // by the first film of the process, which on a busy machine can take longer than the
    // timer below, so they are opened before the clock starts.
    std::string libraryError;
    ASSERT_TRUE(engine::FfmpegLibrary::shared(libraryError)) << libraryError;
    int step = 0;
    const SDL_TimerID timer = SDL_AddTimer(100, &interrupt, &step);
    ASSERT_TRUE(player->play(kIntro));
    SDL_RemoveTimer(timer);
    const auto& played = player->lastPlayback();
    EXPECT_TRUE(played.skipped);
    EXPECT_LT(played.picturesDecoded, played.containerFrames);
    // The film's sound went through the game's device; the game's voices come back only once
    // the next frame has put them on game time.
    auto* mixer =
        dynamic_cast<engine::SdlAudioMixer*>(&game->system<engine::AudioSystem>()->mixer());
    ASSERT_NE(mixer, nullptr);
    EXPECT_FALSE(mixer->devicePlaying());

    platform->run(*game, 1);
    EXPECT_TRUE(mixer->devicePlaying());
    EXPECT_TRUE(game->input().focusLost()) << "the window event was kept for the game";
    EXPECT_FALSE(game->input().keyHeld("space"));
    EXPECT_FALSE(game->input().keyPressed("space")) << "the skipping press is the film's";
}

TEST_F(FfmpegVideoPlayerTest, MissingFileReturnsAtOnceWithOneLine) {
    std::vector<std::string> lines;
    engine::setLogSink(
        [&lines](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    const bool played = player->play("video/nothing-here.mp4");
    engine::setLogSink({});
    EXPECT_FALSE(played);
    EXPECT_FALSE(player->lastPlayback().opened);
    EXPECT_EQ(player->lastPlayback().picturesShown, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nothing-here.mp4"), std::string::npos) << lines[0];
}

TEST_F(FfmpegVideoPlayerTest, WithoutFfmpegAFilmReturnsAtOnceWithOneLine) {
    // The machine's FFmpeg is hidden from the player: its first library is not there.
    engine::FfmpegLibraryNames names = engine::FfmpegLibraryNames::builtAgainst();
    names.util = "libavutil.so.0-not-installed";
    player->setLibraryLoader(
        [names](std::string& error) { return engine::FfmpegLibrary::open(names, error); });
    std::vector<std::string> lines;
    engine::setLogSink(
        [&lines](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    const bool played = player->play(kIntro);
    engine::setLogSink({});
    EXPECT_FALSE(played);
    EXPECT_FALSE(player->lastPlayback().opened);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("libavutil.so.0-not-installed"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(kIntro), std::string::npos) << lines[0];
}

TEST(FfmpegLibraryTest, OpensTheBuiltAgainstLibrariesAndNamesWhatIsMissing) {
    const engine::FfmpegLibraryNames real = engine::FfmpegLibraryNames::builtAgainst();
    EXPECT_EQ(real.format.rfind("libavformat.so.", 0), 0u) << real.format;
    struct Case {
        const char* name;
        engine::FfmpegLibraryNames names;
        const char* errorNames; ///< empty: opens
    };
    engine::FfmpegLibraryNames noScaler = real;
    noScaler.scale = "libswscale.so.0-not-installed";
    // A library that is there but lacks the functions asked of it (libavutil has none of
    // libavformat's).
    engine::FfmpegLibraryNames wrongLibrary = real;
    wrongLibrary.format = real.util;
    const Case cases[] = {
        {"the libraries built against", real, ""},
        {"the last library missing", noScaler, "libswscale.so.0-not-installed"},
        {"a function missing", wrongLibrary, "avformat_open_input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto library = engine::FfmpegLibrary::open(c.names, error);
        if (std::string(c.errorNames).empty()) {
            ASSERT_NE(library, nullptr) << error;
        } else {
            EXPECT_EQ(library, nullptr);
            EXPECT_NE(error.find(c.errorNames), std::string::npos) << error;
        }
    }
}

TEST(FfmpegVideoPlayerFillTest, CoversTheOutputAndCutsTheOverhangEvenly) {
    struct Case {
        int w, h, outW, outH;
        FfmpegVideoPlayer::PixelRect expected;
    };
    const Case cases[] = {
        {1280, 720, 1280, 720, {0, 0, 1280, 720}},      // same shape and size
        {1280, 720, 2560, 1440, {0, 0, 2560, 1440}},    // high-density window
        {1280, 720, 1000, 1000, {-389, 0, 1778, 1000}}, // square: the sides are cut
        {1280, 720, 2560, 1080, {0, -180, 2560, 1440}}, // ultra-wide: top and bottom cut
        {1280, 720, 640, 480, {-106, 0, 853, 480}},     // smaller and squarer
        {0, 720, 800, 600, {0, 0, 800, 600}},           // no picture size: fill the output
    };
    for (const Case& c : cases) {
        const auto r = FfmpegVideoPlayer::fillRect(c.w, c.h, c.outW, c.outH);
        EXPECT_EQ(r.x, c.expected.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.y, c.expected.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.w, c.expected.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.h, c.expected.h) << c.outW << "x" << c.outH;
        EXPECT_LE(r.x, 0);
        EXPECT_LE(r.y, 0);
        EXPECT_GE(r.x + r.w, c.outW);
        EXPECT_GE(r.y + r.h, c.outH);
    }
}

} // namespace
