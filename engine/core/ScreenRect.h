// A rectangle on the screen in pixels, origin top-left, y down: how the UI hands positions to
// pointer routing, the screen locator and the renderer.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct ScreenRect {
    float x = 0.0f; ///< left edge
    float y = 0.0f; ///< top edge
    float width = 0.0f;
    float height = 0.0f;

    /// Left and top edges are inside, right and bottom edges outside, so two rectangles that
    /// share an edge never both claim a pixel.
    bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 halfSize() const { return {width * 0.5f, height * 0.5f}; }
};

} // namespace engine
