// The whole game in a real window (SDL's offscreen driver) that takes game pads, for tests
// that play by pad: SDL's virtual joysticks plugged in go through its game controller layer
// and the window's event pump exactly as a plugged-in pad's do.
#pragma once

#include "engine/platform/PlatformSetup.h"
#include "engine/platform/sdl/SdlWindowPlatform.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "tests/engine/platform/SdlTestDrivers.h"
#include "tests/support/TestEngine.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testing_support {

struct PadWindowGame {
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::Platform> platform;
    engine::SdlWindowPlatform* window = nullptr;

    /// Opens the game with the build's assets in its window. Call under
    /// ASSERT_NO_FATAL_FAILURE.
    void open() {
        useHeadlessSdlDrivers();
        // SDL gives a pad's input only to a window that has the focus; an offscreen window
        // never gets it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        game::registerGameComponents();
        engine::EngineConfig config;
        config.assetDir = builtAssets();
        config.headless = false;
        game = std::make_unique<engine::Engine>(config);
        std::string error;
        platform = engine::createPlatform(*game, error);
        ASSERT_TRUE(platform) << error;
        window = dynamic_cast<engine::SdlWindowPlatform*>(platform.get());
        ASSERT_NE(window, nullptr);
    }

    /// The window before the game, as the game's own end closes them.
    void close() {
        platform.reset();
        game.reset();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->frame(1.0f / 60.0f);
        }
    }
};

/// Plugs in a virtual pad with every standard button and axis and opens it. Call under
/// ASSERT_NO_FATAL_FAILURE.
inline void plugVirtualPad(SDL_Joystick*& pad) {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
}

/// Closes a pad plugged in by plugVirtualPad and pulls it out; nothing when there is none.
inline void unplugVirtualPad(SDL_Joystick*& pad) {
    if (!pad) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
        }
    }
    pad = nullptr;
}

} // namespace testing_support
