/*
 * Runs the engine with a real SDL window and checks what comes out of it: pixels, services and the
 * state of the sound device. The fixture builds an engine that is not headless and lets
 * createPlatform put the window, renderer and services into it. The tests then fill the world with
 * objects or push SDL events, run the platform for some frames, and read the result back through
 * the engine's services or from the window. The platform has to go before the engine it was made
 * for.
 */
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/platform/EnvironmentNumberFormat.h"
#include "engine/platform/PlatformSetup.h"
#include "engine/platform/sdl/FfmpegVideoPlayer.h"
#include "engine/platform/sdl/SdlAppControl.h"
#include "engine/platform/sdl/SdlAudioMixer.h"
#include "engine/platform/sdl/SdlVibration.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/services/HeadlessVideoPlayer.h"
#include "engine/services/LocalGameServices.h"
#include "support/TempFolder.h"
#include "tests/engine/platform/SdlTestDrivers.h"
#include "tests/support/TestEngine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testing_support::TempFolder;

/// Asks the application to quit from inside its third frame.
class QuitOnThirdFrame : public engine::Component {
  public:
    int frames = 0;
    // Goes on counting after the quit, so a frame too many would show as 4 in the test.
    void update() override {
        if (++frames == 3) {
            engine().service<engine::AppControl>()->quit();
        }
    }
};

/// A picture of one colour, written as a PNG.
engine::Sprite writeSquare(const std::filesystem::path& folder, SDL_Color colour, int w = 64,
                           int h = 64) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    engine::Sprite sprite;
    sprite.name = "square";
    sprite.file = folder / "square.png";
    sprite.width = w;
    sprite.height = h;
    IMG_SavePNG(surface, sprite.file.string().c_str());
    SDL_FreeSurface(surface);
    return sprite;
}

// RGBA32 names the byte order in memory, on any processor, which is also the order of SDL_Color's
// fields, so the four bytes can be copied straight across. The pitch of 4 is one row of one pixel.
SDL_Color pixelAt(SDL_Renderer* renderer, int x, int y) {
    Uint32 pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    SDL_Color c;
    SDL_memcpy(&c, &pixel, 4);
    return c;
}

// Gives each test a fresh engine with an open window. TearDown also runs when SetUp's assertion
// fails, and resetting an empty platform pointer does nothing.
class SdlWindowPlatformTest : public ::testing::Test {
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
    }
    void TearDown() override {
        // The window goes before the engine, as in the game's own main.
        platform.reset();
        game.reset();
    }

    // Members are destroyed in reverse order, so the platform declared after the engine would go
    // first even without TearDown.
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::Platform> platform;
};

TEST_F(SdlWindowPlatformTest, DrawsFramesAndQuitsThroughAppControl) {
    TempFolder dir;
    const engine::Sprite& square =
        game->assets().addSprite(writeSquare(dir.path(), {40, 200, 90, 255}));
    engine::World& world = game->world();
    auto& camera = world.createObject("Camera").addComponent<engine::Camera>();
    camera.halfHeight = 3.6f; // 100 pixels a unit on the 720-pixel screen
    camera.backgroundColor = {1.0f, 0.0f, 0.0f, 1.0f};
    world.createObject("Square").addComponent<engine::SpriteRenderer>().sprite = &square;
    auto& quitter = world.createObject("Quitter").addComponent<QuitOnThirdFrame>();

    // No frame count is given here: the quit from the third frame is what ends the run.
    platform->run(*game, -1);

    EXPECT_EQ(quitter.frames, 3) << "no frame may run after the quit";
    EXPECT_TRUE(game->quitRequested());
    auto* target = game->service<engine::RenderTarget>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->width(), 1280);
    EXPECT_EQ(target->height(), 720);
    // The last frame is still in the window: the square in the middle, red around it. The
    // window opens at the size that fits the display, so its middle is read where it is.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(target->renderer(), &outW, &outH);
    // Turns off the scaling from the 1280 by 720 game screen to the window, so that the positions
    // read below are plain output pixels, as outW and outH are.
    SDL_RenderSetLogicalSize(target->renderer(), 0, 0);
    const SDL_Color middle = pixelAt(target->renderer(), outW / 2, outH / 2);
    EXPECT_EQ(middle.r, 40);
    EXPECT_EQ(middle.g, 200);
    EXPECT_EQ(middle.b, 90);
    // The square is only 64 pixels wide on a 1280-pixel screen, so this close to the corner there
    // is just the camera's background.
    const SDL_Color corner = pixelAt(target->renderer(), 5, 5);
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.g, 0);
}

TEST_F(SdlWindowPlatformTest, AWiderWindowWidensTheGameScreenUpToTwentyOneByNine) {
    TempFolder dir;
    // A green picture 1280 pixels wide in the middle of a blue background.
    const engine::Sprite& narrow =
        game->assets().addSprite(writeSquare(dir.path(), {0, 255, 0, 255}, 1280, 720));
    engine::World& world = game->world();
    auto& camera = world.createObject("Camera").addComponent<engine::Camera>();
    camera.halfHeight = 3.6f;
    camera.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    world.createObject("Backdrop").addComponent<engine::SpriteRenderer>().sprite = &narrow;
    SDL_Window* window = SDL_RenderGetWindow(game->service<engine::RenderTarget>()->renderer());
    ASSERT_NE(window, nullptr);
    // One window width, the screen width the game should then report, and the columns where the
    // background and the picture must show.
    struct Case {
        int windowWidth, screenWidth;
        std::vector<int> background, picture;
    };
    // 20:9: the camera sees 160 more pixels on either side and there are no bars. Beyond
    // 21:9 the screen stops at 1680 and the rest are bars (cleared in the background's
    // colour, as the whole window is): the picture stays 1280 pixels wide in the middle.
    const Case cases[] = {
        {1600, 1600, {10, 150, 1450, 1590}, {170, 800, 1430}},
        {2000, 1680, {10, 350, 1650, 1990}, {370, 1000, 1630}},
    };
    // The columns sit ten pixels either side of the picture's edges. In the 1600 window it spans
    // (1600 - 1280) / 2 = 160 to 1440, so 150 is background and 170 is picture. In the 2000 window
    // it spans 360 to 1640; the screen of 720 * 21 / 9 = 1680 spans 160 to 1840, so 350 lies
    // inside the screen and 10 lies in a bar.
    for (const Case& c : cases) {
        SDL_SetWindowSize(window, c.windowWidth, 720);
        platform->run(*game, 2);
        EXPECT_EQ(game->service<engine::RenderTarget>()->width(), c.screenWidth);
        EXPECT_EQ(engine::screenOf(*game).width, c.screenWidth);
        // Drawn in software here, so the window's own surface holds the last frame.
        SDL_Surface* shown = SDL_GetWindowSurface(window);
        // Fetched again for each size, because SDL drops a window's old surface when the window is
        // resized.
        ASSERT_NE(shown, nullptr);
        // Also keeps the reads below inside the surface: the last column asked for is 1990 of
        // 2000.
        ASSERT_EQ(shown->w, c.windowWidth);
        // Steps down by the pitch, since a row may be padded, and across by 4 bytes a pixel.
        // SDL_GetRGB then sorts out the channel order, which is the window's own and not known
        // here.
        auto colourAt = [shown](int x, int y) {
            Uint32 pixel = 0;
            SDL_memcpy(&pixel, static_cast<Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
            SDL_Color colour{};
            SDL_GetRGB(pixel, shown->format, &colour.r, &colour.g, &colour.b);
            return colour;
        };
        for (int x : c.background) {
            EXPECT_EQ(colourAt(x, 360).g, 0) << c.windowWidth << " at " << x;
            EXPECT_EQ(colourAt(x, 360).b, 255) << c.windowWidth << " at " << x;
        }
        for (int x : c.picture) {
            EXPECT_EQ(colourAt(x, 360).g, 255) << c.windowWidth << " at " << x;
        }
    }
}

TEST_F(SdlWindowPlatformTest, InstallsTheRealServicesAndTheDeviceMixer) {
    // The cast gives null both when no service is installed and when it is of another type, so one
    // check covers both.
    EXPECT_NE(dynamic_cast<engine::SdlAppControl*>(game->service<engine::AppControl>()), nullptr);
    EXPECT_NE(dynamic_cast<engine::SdlVibration*>(game->service<engine::Vibration>()), nullptr);
    EXPECT_NE(dynamic_cast<engine::EnvironmentNumberFormat*>(game->service<engine::NumberFormat>()),
              nullptr)
        << "the window reads the decimal separator from the environment";
    EXPECT_NE(dynamic_cast<engine::FfmpegVideoPlayer*>(game->service<engine::VideoPlayer>()),
              nullptr);
    EXPECT_NE(dynamic_cast<engine::LocalGameServices*>(game->service<engine::GameServices>()),
              nullptr);
    // Casting the address rather than the reference makes a wrong type come out as null, where a
    // reference cast would throw.
    auto* mixer =
        dynamic_cast<engine::SdlAudioMixer*>(&game->system<engine::AudioSystem>()->mixer());
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->hasDevice()) << "the dummy audio driver always opens";
    // Nothing that points into the window outlives it.
    platform.reset();
    // The render target is gone altogether, while the video player has gone back to the headless
    // one, so code that asks for a player still gets one. TearDown's own reset then finds the
    // pointer empty.
    EXPECT_EQ(game->service<engine::RenderTarget>(), nullptr);
    EXPECT_NE(dynamic_cast<engine::HeadlessVideoPlayer*>(game->service<engine::VideoPlayer>()),
              nullptr);
}

// Only the events are pushed; the window itself is never minimised. SDL_PushEvent copies the event
// into the queue, so the same variable can be changed and sent again. Each run of one frame has to
// take up the event waiting for it.
TEST_F(SdlWindowPlatformTest, MinimisedWindowHoldsTheSoundUntilTheNextFrame) {
    auto* mixer =
        dynamic_cast<engine::SdlAudioMixer*>(&game->system<engine::AudioSystem>()->mixer());
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(mixer->hasDevice());
    // Checked before any frame has run, so the stop seen further down must come from the event.
    EXPECT_TRUE(mixer->devicePlaying());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    platform->run(*game, 1);
    EXPECT_TRUE(mixer->held());
    EXPECT_FALSE(mixer->devicePlaying());

    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    platform->run(*game, 1);
    EXPECT_FALSE(mixer->held());
    EXPECT_TRUE(mixer->devicePlaying());
}

} // namespace
