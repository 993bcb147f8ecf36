// The orthographic camera of a 2D scene. It looks along the world's z axis from its object's
// position; `halfHeight` world units fit between the screen's centre and its top edge, and
// the width follows from the screen's aspect. Its rotation and scale are not used: the game
// never turns or zooms the view by transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

class World;
struct Screen;

class Camera : public Component {
  public:
    /// World units from the centre of the view to its top edge.
    float halfHeight = 5.0f;
    /// What the view is cleared to before anything is drawn.
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};

    /// The main camera: the first shown camera on an object tagged "MainCamera", else the
    /// first shown camera (creation order, which is scene order for a loaded scene); null if
    /// no camera is shown.
    static Camera* main(World& world);

    /// Whether screen points can be mapped at all: the view has a height and the screen an area.
    bool canProject(const Screen& screen) const;
    /// Screen pixels per world unit.
    float pixelsPerUnit(const Screen& screen) const;
    /// World units from the centre of the view to its left or right edge.
    float halfWidth(const Screen& screen) const;

    /// The world point under a screen pixel (origin top-left, y down), on the z = 0 plane.
    /// The camera's own position when the camera cannot project.
    Vec3 screenToWorld(Vec2 pixel, const Screen& screen) const;
    /// The same with the engine's screen.
    Vec3 screenToWorld(Vec2 pixel) const;
    /// The screen pixel a world point is drawn at; z is ignored (the view is orthographic).
    /// The screen's centre when the camera cannot project.
    Vec2 worldToScreen(Vec3 world, const Screen& screen) const;
    /// The same with the engine's screen.
    Vec2 worldToScreen(Vec3 world) const;

    static void reflect(TypeBuilder<Camera> t) {
        t.field("halfHeight", &Camera::halfHeight)
            .field("backgroundColor", &Camera::backgroundColor);
    }
};

} // namespace engine
