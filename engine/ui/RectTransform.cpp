/*
 * Answers a rectangle's pixel area and its local size by working out its frame anew on each call,
 * so changes to parents or anchors show up at once.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/RectFrame.h"

namespace engine {
namespace {

// The world must be checked first, since its context supplies the screen.
bool frameOf(const RectTransform& rect, RectFrame& frame) {
    const World* world = rect.object().world();
    return world && world->hasEngine() &&
           RectFrame::of(rect.object(), screenOf(world->context()), frame);
}

} // namespace

ScreenRect RectTransform::screenRect() const {
    RectFrame frame;
    return frameOf(*this, frame) ? frame.screenRect() : ScreenRect{};
}

Vec2 RectTransform::size() const {
    RectFrame frame;
    return frameOf(*this, frame) ? frame.size : sizeDelta;
}

} // namespace engine
