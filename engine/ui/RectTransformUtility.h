// Conversions between screen points and UI rectangles, for components that follow a finger
// inside their own rectangle (a joystick's knob, a slider).
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;
struct Screen;

class RectTransformUtility {
  public:
    /// The point of the rectangle's own local units (origin at its pivot, y up, before the
    /// object's scale) under a screen pixel. `camera` is the camera the press was seen through,
    /// or null for UI laid over the screen. Canvases cover the screen face-on, so an
    /// orthographic camera looks straight onto the rectangle's plane wherever it stands, and
    /// only its ability to cast the point matters.
    ///
    /// False, with `localPoint` unchanged, when the point does not meet the rectangle's plane
    /// or cannot be expressed in its units: the camera cannot project (a half height of zero
    /// or less, or a screen without area), the rectangle or a parent is scaled to zero along
    /// an axis, or the rectangle is not under a canvas in a running world.
    static bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* camera, Vec2& localPoint);
    /// The same against a given screen size.
    static bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* camera, const Screen& screen,
                                                   Vec2& localPoint);
};

} // namespace engine
