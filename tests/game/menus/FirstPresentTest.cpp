// What the window shows first: the first frame presented at the start already shows the
// scene the player meets (the main menu, or the intro screen with a campaign under way), never
// a black window while its pictures are still being decoded or while the start passes on from
// the film's scene. Read from the window itself, drawn by SDL's software renderer.
#include "engine/platform/PlatformSetup.h"
#include "engine/platform/sdl/SdlWindowPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/GameComponents.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"
#include "tests/engine/platform/SdlTestDrivers.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

/// The share of the window's pixels that are not black.
double litShare(SDL_Window* window) {
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown || SDL_LockSurface(shown) != 0) {
        return 0.0;
    }
    long lit = 0;
    for (int y = 0; y < shown->h; ++y) {
        const auto* row = static_cast<const Uint8*>(shown->pixels) + y * shown->pitch;
        for (int x = 0; x < shown->w; ++x) {
            Uint32 pixel = 0;
            SDL_memcpy(&pixel, row + x * 4, 4);
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(pixel, shown->format, &r, &g, &b);
            lit += (r | g | b) > 8;
        }
    }
    SDL_UnlockSurface(shown);
    return static_cast<double>(lit) / (static_cast<double>(shown->w) * shown->h);
}

TEST(FirstPresentTest, TheFirstFramePresentedShowsTheSceneThePlayerMeets) {
    struct Case {
        const char* name;
        const char* start;
        int campaignUnderWay;
        const char* meets;
    };
    const Case cases[] = {{"the main menu", "FirstScene", 0, "FirstScene"},
                          {"welcome back past the film", "IntroVideo", 1, "IntroScene"}};
    testing_support::useHeadlessSdlDrivers();
    game::registerGameComponents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder data;
        engine::EngineConfig config;
        config.assetDir = testing_support::builtAssets();
        config.storeFile = data.path() / "store.db";
        config.headless = false;
        engine::Engine game(config);
        game.store().setInt("ArcadeChosen", c.campaignUnderWay);
        std::string error;
        auto platform = engine::createPlatform(game, error);
        ASSERT_TRUE(platform) << error;
        auto* window = dynamic_cast<engine::SdlWindowPlatform*>(platform.get());
        ASSERT_NE(window, nullptr);
        // No time for decoding at all: a frame that showed pictures still owed would be
        // held, and before this fix the window presented black meanwhile.
        game.system<engine::RenderSystem>()->setDecodeSlices({}, {});
        ASSERT_TRUE(game.loadFirstScene(c.start, &error)) << error;

        int frames = 0;
        while (window->presents() == 0 && frames < 5) {
            window->frame(1.0f / 60.0f);
            ++frames;
        }
        ASSERT_EQ(window->presents(), 1u) << "nothing presented in " << frames << " frames";
        EXPECT_EQ(game.activeSceneName(), c.meets);
        SDL_Window* sdlWindow =
            SDL_RenderGetWindow(game.service<engine::RenderTarget>()->renderer());
        ASSERT_NE(sdlWindow, nullptr);
        EXPECT_GT(litShare(sdlWindow), 0.9) << "the first present is black";
        EXPECT_EQ(game.system<engine::RenderSystem>()->heldFrames(), 0u);
        platform.reset();
    }
}

} // namespace
