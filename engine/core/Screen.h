// The size of the game's drawing area. The window backend keeps it up to date; headless runs
// use the default, a 720p landscape screen like a typical phone held sideways.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class EngineContext;

struct Screen {
    int width = 1280; ///< pixels
    int height = 720; ///< pixels

    Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    /// Whether there is anything to draw on (a minimised window has no area).
    bool hasArea() const { return width > 0 && height > 0; }
};

/// The engine's screen service, or a default-sized screen when no backend has installed one.
const Screen& screenOf(const EngineContext& engine);

} // namespace engine
