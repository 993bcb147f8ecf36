/*
 * Converts a screen pixel into a rectangle's local units. The overload without a screen takes it
 * from the rectangle's world and hands over to the other, which finds the frame and inverts it.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectFrame.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::screenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vec2 screenPoint,
                                                              const Camera* camera,
                                                              Vec2& localPoint) {
    const World* world = rect.object().world();
    if (!world || !world->hasEngine()) {
        return false;
    }
    return screenPointToLocalPointInRectangle(rect, screenPoint, camera, screenOf(world->context()),
                                              localPoint);
}

bool RectTransformUtility::screenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vec2 screenPoint,
                                                              const Camera* camera,
                                                              const Screen& screen,
                                                              Vec2& localPoint) {
    // The camera only decides whether there is an answer; its position does not enter the
    // conversion. A null camera skips the test.
    if (camera && !camera->canProject(screen)) {
        return false;
    }
    RectFrame frame;
    Vec2 local;
    // The frame must be found before it can be inverted. The result goes into a temporary first,
    // so the caller's point is unchanged on failure.
    if (!RectFrame::of(rect.object(), screen, frame) || !frame.screenToLocal(screenPoint, local)) {
        return false;
    }
    localPoint = local;
    return true;
}

} // namespace engine
