// The game's screen as drawn headless, read back as pixels: what a player sees, for tests that
// judge colours (contrast, bars) rather than rectangles.
#pragma once

#include "engine/core/ScreenLocator.h"
#include "engine/runtime/Engine.h"
#include "support/TempFolder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

/// A screenshot's pixels as 0xRRGGBB.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

/// A PNG's pixels; empty (with a failure) when it cannot be read.
inline ScreenPicture readScreenPicture(const std::string& file) {
    ScreenPicture p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
        return p;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    p.width = rgb->w;
    p.height = rgb->h;
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const char*>(rgb->pixels) + y * rgb->pitch);
        p.pixels.insert(p.pixels.end(), row, row + rgb->w);
    }
    SDL_FreeSurface(rgb);
    return p;
}

/// Draws the world as it stands now and reads the picture back; empty (with a failure) when
/// it cannot.
inline ScreenPicture drawScreen(engine::Engine& game) {
    TempFolder dir;
    const std::string file = (dir.path() / "screen.png").string();
    std::string error;
    auto* shooter = game.service<engine::Screenshotter>();
    if (!shooter || !shooter->screenshot(file, error)) {
        ADD_FAILURE() << "cannot draw the screen: " << error;
        return {};
    }
    return readScreenPicture(file);
}

} // namespace testing_support
