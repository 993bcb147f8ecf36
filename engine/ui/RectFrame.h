// The layout arithmetic of UI rectangles. A frame is one UI object's own coordinate system:
// where its pivot lies in canvas units, how many canvas units one of its local units covers
// (its accumulated local scale), and its rectangle in those local units. A child's frame is
// computed from its parent's frame and its RectTransform, so a walk from the canvas down
// places every rectangle in one pass.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/ScreenRect.h"

namespace engine {

class Canvas;
class Object;
class RectTransform;
struct Screen;

struct RectFrame {
    Vec2 origin;      ///< the local origin (the pivot), canvas units, y up from the bottom-left
    Vec2 scale{1, 1}; ///< canvas units per local unit
    Vec2 min;         ///< the rectangle's bottom-left corner, local units
    Vec2 size;        ///< the rectangle's width and height, local units
    float pixelsPerCanvasUnit = 0.0f;
    float screenHeight = 0.0f; ///< pixels, to turn y up into y down

    /// The whole screen as the root rectangle of a canvas.
    static RectFrame ofCanvas(const Canvas& canvas, const Screen& screen);
    /// The frame of a child with this rectangle and local scale inside `parent`.
    static RectFrame child(const RectFrame& parent, const RectTransform& rect, Vec2 localScale);
    /// The frame of a UI object (one with a RectTransform, or a canvas itself), found through
    /// its parents up to the nearest canvas; objects in between without a RectTransform are
    /// passed through unchanged. False if there is no canvas above the object.
    static bool of(const Object& object, const Screen& screen, RectFrame& out);

    /// The rectangle in screen pixels.
    ScreenRect screenRect() const;
    /// The screen pixel of a local point.
    Vec2 localToScreen(Vec2 local) const;
    /// The local point under a screen pixel; false when the frame squashes a direction to
    /// nothing (a zero scale, or a screen without area), as no local point is then defined.
    bool screenToLocal(Vec2 pixel, Vec2& local) const;
};

} // namespace engine
