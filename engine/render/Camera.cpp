/*
 * Picks the camera a world is seen through and converts between screen pixels and world units for
 * it. Both conversions test canProject first, then share the scale from pixelsPerUnit and the
 * object's world position, so on the z = 0 plane each undoes the other up to rounding. Nothing is
 * cached: a moved camera or resized screen counts from the next call.
 */
#include "engine/render/Camera.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

Camera* Camera::main(World& world) {
    Camera* firstShown = nullptr;
    // From the world's list of cameras: a cast of every live component cost more than the
    // rest of the heads-up placing that asks for the camera every frame.
    for (Component* c : world.componentsOfType(TypeRegistry::instance().typeOfClass<Camera>())) {
        auto* camera = static_cast<Camera*>(c);
        // Tested before the tag, so a hidden "MainCamera" loses to a shown untagged camera.
        if (!camera->created() || !camera->object().activeInHierarchy() ||
            camera->object().removalRequested()) {
            continue;
        }
        if (camera->object().tag() == "MainCamera") {
            return camera;
        }
        // The search goes on after this, since a tagged camera later in the list still wins.
        if (!firstShown) {
            firstShown = camera;
        }
    }
    return firstShown;
}

bool Camera::canProject(const Screen& screen) const {
    // Infinity would pass the > 0 test and make the scale 0, by which screenToWorld divides.
    return screen.hasArea() && std::isfinite(halfHeight) && halfHeight > 0.0f;
}

float Camera::pixelsPerUnit(const Screen& screen) const {
    return canProject(screen) ? static_cast<float>(screen.height) / (2.0f * halfHeight) : 0.0f;
}

float Camera::halfWidth(const Screen& screen) const {
    return canProject(screen)
               ? halfHeight * static_cast<float>(screen.width) / static_cast<float>(screen.height)
               : 0.0f;
}

Vec3 Camera::screenToWorld(Vec2 pixel, const Screen& screen) const {
    const Vec3 eye = object().worldPosition();
    if (!canProject(screen)) {
        return {eye.x, eye.y, 0.0f};
    }
    const float ppu = pixelsPerUnit(screen);
    const Vec2 centre = screen.size() * 0.5f;
    // World y grows upwards, hence the minus. At 1280x720 with halfHeight 5 the scale is 72, so
    // pixel (1000, 0) lies 5 right of and 5 above the eye.
    return {eye.x + (pixel.x - centre.x) / ppu, eye.y - (pixel.y - centre.y) / ppu, 0.0f};
}

Vec3 Camera::screenToWorld(Vec2 pixel) const {
    return screenToWorld(pixel, screenOf(context()));
}

Vec2 Camera::worldToScreen(Vec3 world, const Screen& screen) const {
    const Vec2 centre = screen.size() * 0.5f;
    if (!canProject(screen)) {
        return centre;
    }
    const Vec3 eye = object().worldPosition();
    const float ppu = pixelsPerUnit(screen);
    return {centre.x + (world.x - eye.x) * ppu, centre.y - (world.y - eye.y) * ppu};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    return worldToScreen(world, screenOf(context()));
}

} // namespace engine
