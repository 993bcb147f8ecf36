// The script runner: commands drive the game, and a failure stops the run naming the line.
#include "engine/runtime/ScriptRunner.h"

#include "Probe.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fstream>
#include <sstream>

namespace {

TEST(ScriptRunnerTest, FramesWaitDumpAndSceneExpectations) {
    testing_support::Probe::registerOnce();
    testing_support::TempFolder dir;
    auto game = testing_support::makeEngine();
    testing_support::loadScene(
        *game,
        R"({"scene": "Lab", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    // The runner works on the engine it is given, so the effects of a script can be checked on the
    // game afterwards.
    engine::ScriptRunner runner(*game);
    const std::string dumpFile = (dir.path() / "d.json").string();
    std::string error;
    ASSERT_TRUE(
        runner.runText("# warm up\nframes 3\nwait 0.5   # half a second\nexpect-scene Lab\ndump " +
                           dumpFile + "\n",
                       "s.txt", error))
        << error;
    // 3 frames from the first command and 30 from the wait, as 0.5 s is 30 frames of 1/60 s.
    // Comments, on a line of their own or after a command, add nothing.
    EXPECT_EQ(game->time().frameCount, 33u);
    std::ifstream in(dumpFile);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"scene\": \"Lab\""), std::string::npos);
}

TEST(ScriptRunnerTest, AFailureStopsTheRunWithTheLineNumber) {
    auto game = testing_support::makeEngine();
    testing_support::loadScene(*game, R"({"scene": "Lab", "objects": []})");
    // The script to run and the beginning of the error it must give.
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"frames 1\n\njump\nframes 100\n", "s.txt:3: unknown command 'jump'"},
        {"frames 1\nexpect-scene Menu\n",
         "s.txt:2: expected scene 'Menu', the active scene is 'Lab'"},
        {"tap Nowhere\n", "s.txt:1: no shown object named 'Nowhere'"},
        {"frames many\n", "s.txt:1: "},
        {"key space sideways\n", "s.txt:1: key state must be down or up"},
        {"frames 4294967306\n", "s.txt:1: frames needs a whole number of frames from 0 to"},
        {"wait 4e7\n", "s.txt:1: wait needs a decimal number of seconds from 0 to"},
        {"wait 1e39\n", "s.txt:1: wait needs a decimal number of seconds"},
        // The library's number reader takes these; a script means none of them.
        {"wait 0x1p3\n", "s.txt:1: wait needs a decimal number of seconds"},
        {"wait inf\n", "s.txt:1: wait needs a decimal number of seconds"},
        {"wait .\n", "s.txt:1: wait needs a decimal number of seconds"},
        {"wait 2e\n", "s.txt:1: wait needs a decimal number of seconds"},
    };
    for (const Case& c : cases) {
        engine::ScriptRunner runner(*game);
        std::string error;
        // All cases share one game, whose frame count keeps growing, so each case is measured from
        // its own beginning.
        const auto before = game->time().frameCount;
        EXPECT_FALSE(runner.runText(c.script, "s.txt", error)) << c.script;
        // Position 0 makes this a prefix test, which lets a case leave out the rest of a message,
        // such as the exact upper limit.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        // The scripts run at most one frame before their failing line. In the first case, going on
        // would add 100 more.
        EXPECT_LE(game->time().frameCount, before + 1) << "nothing after the failing line runs";
    }
}

TEST(ScriptRunnerTest, KeysReachTheInputAndQuitEndsTheScript) {
    auto game = testing_support::makeEngine();
    testing_support::loadScene(*game, R"({"objects": []})");
    engine::ScriptRunner runner(*game);
    std::string error;
    // The key is never released, so it is still held when the script ends. Quitting counts as
    // success: runText returns true and the 50 frames after it are not run.
    ASSERT_TRUE(runner.runText("key Right down\nframes 1\nquit\nframes 50\n", "s.txt", error))
        << error;
    EXPECT_FLOAT_EQ(game->input().axis("Horizontal"), 1.0f);
    EXPECT_TRUE(runner.quitRequested());
    EXPECT_EQ(game->time().frameCount, 1u);
}

} // namespace

namespace {

/// The colour at the centre of a PNG as 0xRRGGBB.
std::uint32_t centreColour(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
        // The failure is recorded without ending the test, so the caller still gets a value: 0,
        // which is black and matches neither expected colour.
        return 0;
    }
    // After the conversion each pixel is one 32-bit value, whatever format the PNG was loaded in,
    // so it can be read as an integer.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    // The pitch is a row's length in bytes and may include padding, so the row is found with a
    // char pointer before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(rgb->pixels) +
                                                             (rgb->h / 2) * rgb->pitch);
    // The mask drops the top byte, which holds no colour in this format.
    const std::uint32_t colour = row[rgb->w / 2] & 0xffffff;
    SDL_FreeSurface(rgb);
    return colour;
}

TEST(ScriptRunnerTest, AScreenshotShowsTheLastDrawnFrameEvenWhenItsEndLoadedAnotherScene) {
    testing_support::TempFolder dir;
    // Each scene has just a camera with its own background colour, so the centre pixel tells which
    // scene was drawn.
    for (const auto& [scene, colour] :
         {std::pair<const char*, const char*>{"Red", "[1, 0, 0, 1]"}, {"Blue", "[0, 0, 1, 1]"}}) {
        std::filesystem::create_directories(dir.path() / "scenes");
        std::ofstream(dir.path() / "scenes" / (std::string(scene) + ".json"))
            << R"({"scene": ")" << scene
            << R"(", "objects": [{"name": "Camera", "tag": "MainCamera",
                "components": [{"type": "Camera", "backgroundColor": )"
            << colour << "}]}]}";
    }
    auto game = testing_support::makeEngine(dir.path());
    ASSERT_TRUE(game->loadSceneNow("Red"));
    game->runFrames(2);
    // The next frame draws the red scene, and its end loads the blue one.
    game->loadScene("Blue");
    const std::string shot = (dir.path() / "shot.png").string();
    const std::string next = (dir.path() / "next.png").string();
    engine::ScriptRunner runner(*game);
    std::string error;
    // The first frame draws red and then loads Blue, so the active scene is already Blue when the
    // first screenshot is taken, though nothing of it has been drawn. The second frame draws blue
    // before the second screenshot.
    ASSERT_TRUE(runner.runText("frames 1\nexpect-scene Blue\nscreenshot " + shot +
                                   "\nframes 1\nscreenshot " + next + "\n",
                               "s.txt", error))
        << error;
    EXPECT_EQ(centreColour(shot), 0xff0000u) << "the frame drawn before the scene change";
    EXPECT_EQ(centreColour(next), 0x0000ffu) << "the new scene's first drawn frame";
}

} // namespace
