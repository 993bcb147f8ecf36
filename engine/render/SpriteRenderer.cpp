/*
 * Converts a sprite's pixel size and pivot into a rectangle in local units, resolving a centred
 * pivot first.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Assets.h"

namespace engine {

Vec2 SpriteRenderer::pivotPixels() const {
    if (!sprite) {
        return {};
    }
    const float w = static_cast<float>(sprite->width);
    const float h = static_cast<float>(sprite->height);
    return {pivot.x < 0.0f ? w * 0.5f : pivot.x, pivot.y < 0.0f ? h * 0.5f : pivot.y};
}

LocalBounds SpriteRenderer::localBounds() const {
    // The negated comparison also rejects a NaN scale.
    if (!sprite || !(pixelsPerUnit > 0.0f)) {
        return {};
    }
    const Vec2 p = pivotPixels();
    const float w = static_cast<float>(sprite->width);
    const float h = static_cast<float>(sprite->height);
    // Picture rows count downwards from the top; local y counts upwards.
    LocalBounds b{-p.x / pixelsPerUnit, -(h - p.y) / pixelsPerUnit, (w - p.x) / pixelsPerUnit,
                  p.y / pixelsPerUnit};
    // Negating alone would leave left above right, so the edges swap too: -0.25 to 0.75 becomes
    // -0.75 to 0.25.
    if (flipX) {
        b = {-b.right, b.bottom, -b.left, b.top};
    }
    return b;
}

} // namespace engine
