// Where the desktop window opens: fitted to the display, or as the player left it, and its
// icon found wherever the game was installed.
#include "engine/platform/sdl/WindowPlacement.h"

#include "engine/platform/PlatformSetup.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/engine/platform/SdlTestDrivers.h"
#include "tests/support/TestEngine.h"

#include <SDL2/SDL.h>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::WindowSize;

TEST(WindowPlacement, TheWindowIsTheLargestOfTheGamesShapeInside90PercentOfTheDesktop) {
    struct Case {
        int w, h;
        WindowSize fits;
    };
    // For 1920x1040 the limits are 1728 and 936; at 16:9 a height of 936 needs a width of 1664,
    // which fits. For 1080x1880 the width limit of 972 gives a height of 546.75, rounded to 547.
    const Case cases[] = {
        {1920, 1040, {1664, 936}}, // a panel below: the height's 90 % limits
        {1280, 680, {1088, 612}},  // a 720-line screen with a title bar
        {2560, 1400, {2240, 1260}},
        {1080, 1880, {972, 547}}, // a display standing upright: the width limits
        {0, 0, {1280, 720}},      // no display known: the game's own size
    };
    for (const Case& c : cases) {
        const WindowSize got = engine::fitInside(c.w, c.h, 1280, 720);
        EXPECT_EQ(got.width, c.fits.width) << c.w << "x" << c.h;
        EXPECT_EQ(got.height, c.fits.height) << c.w << "x" << c.h;
    }
}

TEST(WindowPlacement, AStoredSizeIsKeptWhenItFitsTheDisplayAndLoggedOnceWhenNot) {
    auto game = testing_support::makeEngine();
    engine::Store& store = game->store();
    EXPECT_EQ(engine::windowSize(store, 1920, 1040, 1280, 720).width, 1664) << "none stored";
    store.setInt("WindowWidth", 1000);
    store.setInt("WindowHeight", 700);
    // 1000x700 is not of the game's shape, yet it is kept as stored and not refitted.
    EXPECT_EQ(engine::windowSize(store, 1920, 1040, 1280, 720).height, 700);
    testing_support::LogCapture log;
    // 4000 is wider than the display and 100 is too small to accept. Both fall back to the fitted
    // size, and the two refusals together leave a single log line.
    for (const int width : {4000, 100}) {
        store.setInt("WindowWidth", width);
        const WindowSize got = engine::windowSize(store, 1920, 1040, 1280, 720);
        EXPECT_EQ(got.width, 1664) << width;
    }
    EXPECT_EQ(log.count("does not fit this display"), 1);
}

TEST(WindowPlacement, TheIconIsFoundInTheBuildTreeAPrefixAndDebiansLayout) {
    const testing_support::TempFolder root;
    // Puts an icon file under a theme folder and returns its path. The content is no real picture,
    // so the search can go only by the file being there.
    const auto icon = [&](const std::filesystem::path& themeDir) {
        const auto file = themeDir / "64x64" / "apps" / "ballotbrawl.png";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "png";
        return file;
    };
    const auto build = root.path() / "build" / "assets";
    EXPECT_EQ(engine::findWindowIcon(build), "") << "none yet";
    EXPECT_EQ(engine::findWindowIcon(build), engine::findWindowIcon(build));
    // Joining an empty name adds a trailing slash, which leaves the path with an empty last part.
    // Going up one level from it would only strip the slash, so both spellings are tried here and
    // below.
    EXPECT_EQ(engine::findWindowIcon(build / ""), "");
    const auto inBuild = icon(build / "icons");
    EXPECT_EQ(engine::findWindowIcon(build), inBuild);
    const auto prefix = root.path() / "usr" / "local" / "share";
    const auto inPrefix = icon(prefix / "icons" / "hicolor");
    // The icon theme lies beside the game's asset folder, one level up. That asset folder is never
    // created, so the search must work from the path alone.
    EXPECT_EQ(engine::findWindowIcon(prefix / "ballotbrawl"), inPrefix);
    EXPECT_EQ(engine::findWindowIcon(prefix / "ballotbrawl" / ""), inPrefix);
    const auto debian = root.path() / "usr" / "share";
    const auto inDebian = icon(debian / "icons" / "hicolor");
    // Here the assets lie a level deeper, under games, so the theme is two levels up. This tree is
    // apart from the ones above, so their icons can't be found by mistake.
    EXPECT_EQ(engine::findWindowIcon(debian / "games" / "ballotbrawl"), inDebian);
}

TEST(WindowPlacement, TheWindowOpensAsThePlayerLeftItAndKeepsItsSizeForNextTime) {
    testing_support::useHeadlessSdlDrivers();
    engine::EngineConfig config;
    config.assetDir = testing_support::builtAssets();
    config.headless = false;
    engine::Engine game(config);
    // Stored before createPlatform, which opens the window and so needs the size by then.
    game.store().setInt("WindowWidth", 800);
    game.store().setInt("WindowHeight", 450);
    std::string error;
    auto platform = engine::createPlatform(game, error);
    ASSERT_TRUE(platform) << error;
    SDL_Window* window = SDL_RenderGetWindow(game.service<engine::RenderTarget>()->renderer());
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 450);
    SDL_SetWindowSize(window, 960, 540);
    // Closing the platform is what writes the window's size to the store, so the engine that owns
    // the store must still be alive.
    platform.reset();
    EXPECT_EQ(game.store().getInt("WindowWidth"), 960);
    EXPECT_EQ(game.store().getInt("WindowHeight"), 540);
}

} // namespace
