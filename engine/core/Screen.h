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

/// The game's screen for a window or page of `width` × `height` pixels (any unit): always
/// 720 pixels high, as wide as the window's shape makes it between 16:9 and 21:9 (within 1 %
/// of 16:9 it is exactly 16:9). A phone
/// from 16:9 to 21:9 is filled edge to edge; anything narrower or wider keeps the nearest of
/// the two and gets bars on the longer side. A window without area gets the 16:9 screen.
Screen screenForWindow(int width, int height);

/// The engine's screen service, or a default-sized screen when no backend has installed one.
const Screen& screenOf(const EngineContext& engine);

} // namespace engine
