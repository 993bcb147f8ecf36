/*
 * Computes the object's frame at each lookup and reports its pixel rectangle; on failure neither
 * output is written.
 */
#include "engine/ui/UiScreenLocator.h"

#include "engine/core/Screen.h"
#include "engine/ui/RectFrame.h"

namespace engine {

bool UiScreenLocator::locate(const Object& object, Vec2& centre, Vec2& halfSize) {
    RectFrame frame;
    if (!RectFrame::of(object, screenOf(engine_), frame)) {
        return false;
    }
    const ScreenRect rect = frame.screenRect();
    centre = rect.centre();
    halfSize = rect.halfSize();
    return true;
}

} // namespace engine
