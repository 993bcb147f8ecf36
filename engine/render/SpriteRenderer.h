// A picture drawn in the world at its object's placement (position, angle, scale; a negative
// x scale or a yaw of 180 degrees mirrors it). The renderer sorts by `sortingOrder`, then by
// scene order, and draws the picture so that its pivot pixel sits on the object's origin.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

struct Sprite;

/// A rectangle in an object's local units (y up), relative to the object's origin.
struct LocalBounds {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    Vec2 size() const { return {right - left, top - bottom}; }
};

class SpriteRenderer : public Component {
  public:
    /// The picture; nothing is drawn without one.
    const Sprite* sprite = nullptr;
    /// Multiplies the picture's colours; the alpha fades it.
    Color color;
    /// Higher numbers are drawn on top.
    int sortingOrder = 0;
    /// The pixel of the picture, counted from its top-left corner, that sits on the object's
    /// origin. A negative coordinate means "the middle" along that axis, which is the default.
    Vec2 pivot{-1.0f, -1.0f};
    /// Picture pixels per world unit (before the object's scale).
    float pixelsPerUnit = 100.0f;
    /// Mirrors the picture left to right about its pivot, without touching the transform.
    bool flipX = false;

    /// The pivot in picture pixels with the "middle" default resolved; (0, 0) without a picture.
    Vec2 pivotPixels() const;
    /// Where the picture lies in the object's local units, flipX applied; empty without a
    /// picture or with a non-positive pixelsPerUnit.
    LocalBounds localBounds() const;

    static void reflect(TypeBuilder<SpriteRenderer> t) {
        t.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("sortingOrder", &SpriteRenderer::sortingOrder)
            .field("pivot", &SpriteRenderer::pivot)
            .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
            .field("flipX", &SpriteRenderer::flipX);
    }
};

} // namespace engine
