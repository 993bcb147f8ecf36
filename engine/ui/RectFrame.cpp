/*
 * Places a UI rectangle by starting from its canvas and applying each RectTransform on the way
 * down to the object. Frames are kept in canvas units with y growing upwards; localToScreen and
 * screenToLocal convert to and from pixels, where y grows downwards.
 */
#include "engine/ui/RectFrame.h"

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

Vec2 times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

bool usable(float v) {
    return std::isfinite(v) && std::fabs(v) > 1e-12f;
}

} // namespace

RectFrame RectFrame::ofCanvas(const Canvas& canvas, const Screen& screen) {
    RectFrame f;
    f.size = canvas.size(screen);
    f.pixelsPerCanvasUnit = canvas.scaleFactor(screen);
    f.screenHeight = static_cast<float>(screen.height);
    return f;
}

RectFrame RectFrame::child(const RectFrame& parent, const RectTransform& rect, Vec2 localScale) {
    const Vec2 regionMin = parent.min + times(parent.size, rect.anchorMin);
    const Vec2 regionMax = parent.min + times(parent.size, rect.anchorMax);
    const Vec2 region = regionMax - regionMin;
    // In a parent of size 200x100 with min (-100, -50), both anchors at (1, 1) give an empty
    // region at (100, 50); an anchoredPosition of (-10, -10) then puts the pivot at (90, 40).
    const Vec2 pivotInParent = regionMin + times(region, rect.pivot) + rect.anchoredPosition;
    // Copying the parent carries the pixel scale and screen height down unchanged.
    RectFrame f = parent;
    f.origin = parent.origin + times(parent.scale, pivotInParent);
    f.scale = times(parent.scale, localScale);
    f.size = region + rect.sizeDelta;
    // The lower corner as seen from the pivot: size 40x20 with a centred pivot gives (-20, -10).
    f.min = times(f.size, rect.pivot) * -1.0f;
    return f;
}

bool RectFrame::of(const Object& object, const Screen& screen, RectFrame& out) {
    std::vector<const Object*> chain;
    const Canvas* canvas = nullptr;
    for (const Object* o = &object; o; o = o->parent()) {
        // The nearest canvas ends the climb, so a nested canvas starts again from the whole
        // screen.
        if ((canvas = o->getComponent<Canvas>())) {
            break;
        }
        chain.push_back(o);
    }
    // An empty chain means the object carries the canvas itself and needs no RectTransform.
    if (!canvas || (!chain.empty() && !object.getComponent<RectTransform>())) {
        return false;
    }
    RectFrame f = ofCanvas(*canvas, screen);
    // The chain was gathered from the object upwards, so it is walked backwards to have each
    // parent's frame ready before its child's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // An object without a RectTransform is skipped along with its scale, and its children are
        // placed in the frame above it.
        if (const auto* rect = (*it)->getComponent<RectTransform>()) {
            const Vec3 s = (*it)->localScale();
            f = child(f, *rect, {s.x, s.y});
        }
    }
    out = f;
    return true;
}

Vec2 RectFrame::localToScreen(Vec2 local) const {
    const Vec2 c = origin + times(scale, local);
    return {c.x * pixelsPerCanvasUnit, screenHeight - c.y * pixelsPerCanvasUnit};
}

ScreenRect RectFrame::screenRect() const {
    const Vec2 a = localToScreen(min);
    const Vec2 b = localToScreen(min + size);
    // A negative size or scale turns the corners round; the rectangle on screen is the same.
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    return {left, top, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool RectFrame::screenToLocal(Vec2 pixel, Vec2& local) const {
    // A scale at or near zero cannot be undone by division, so there is no answer and `local` is
    // left as it was.
    if (!usable(pixelsPerCanvasUnit) || !usable(scale.x) || !usable(scale.y)) {
        return false;
    }
    const Vec2 c{pixel.x / pixelsPerCanvasUnit, (screenHeight - pixel.y) / pixelsPerCanvasUnit};
    const Vec2 d = c - origin;
    local = {d.x / scale.x, d.y / scale.y};
    return true;
}

} // namespace engine
