#include "game/fight/TutorialSpot.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace game {
namespace {

/// Puts `rect` (a child of a rectangle pivoted at its centre) so that its pivot lands on the
/// screen point `at`; false when the parent cannot say where that is.
bool pinTo(engine::RectTransform& rect, engine::Vec2 at) {
    engine::Object* parent = rect.object().parent();
    auto* parentRect = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
    engine::Vec2 local;
    if (!parentRect || !engine::RectTransformUtility::screenPointToLocalPointInRectangle(
                           *parentRect, at, nullptr, local)) {
        return false;
    }
    // Anchored to the parent's pivot, the anchored position is the point in its local units.
    rect.anchorMin = rect.anchorMax = parentRect->pivot;
    rect.anchoredPosition = local;
    return true;
}

/// Screen pixels per local unit of the parent of `rect`.
float pixelsPerUnit(engine::RectTransform& rect) {
    engine::Object* parent = rect.object().parent();
    auto* parentRect = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
    engine::Vec2 a, b;
    if (!parentRect ||
        !engine::RectTransformUtility::screenPointToLocalPointInRectangle(*parentRect, {0, 0},
                                                                          nullptr, a) ||
        !engine::RectTransformUtility::screenPointToLocalPointInRectangle(*parentRect, {100, 0},
                                                                          nullptr, b) ||
        b.x == a.x) {
        return 0.0f;
    }
    return 100.0f / std::fabs(b.x - a.x);
}

} // namespace

void TutorialSpot::start() {
    place();
    routine_ = world().startRoutine(*this, [this](engine::Routine&) {
        place();
        return true;
    });
}

void TutorialSpot::place() {
    engine::Object* control = target.get();
    auto* targetRect = control ? control->getComponent<engine::RectTransform>() : nullptr;
    auto* ring = object().getComponent<engine::RectTransform>();
    if (!targetRect || !ring) {
        return;
    }
    const engine::ScreenRect around = targetRect->screenRect();
    const float perUnit = pixelsPerUnit(*ring);
    if (perUnit <= 0.0f || !pinTo(*ring, around.centre())) {
        return;
    }
    ring->pivot = {0.5f, 0.5f};
    const engine::Vec2 radius{around.width * grow.x * 0.5f, around.height * grow.y * 0.5f};
    ring->sizeDelta = {2.0f * radius.x / perUnit, 2.0f * radius.y / perUnit};

    engine::Object* pointer = hand.get();
    auto* handRect = pointer ? pointer->getComponent<engine::RectTransform>() : nullptr;
    if (!handRect) {
        return;
    }
    // The finger comes in at 45 degrees from the quarter of the screen that holds its middle,
    // and touches the ring's edge.
    const engine::Screen& screen = engine::screenOf(engine());
    const float sx = around.centre().x <= float(screen.width) * 0.5f ? 1.0f : -1.0f;
    const float sy = around.centre().y <= float(screen.height) * 0.5f ? 1.0f : -1.0f;
    const float k = 1.0f / std::sqrt(2.0f);
    const engine::Vec2 tip{around.centre().x + sx * radius.x * k,
                           around.centre().y + sy * radius.y * k};
    if (!pinTo(*handRect, tip)) {
        return;
    }
    // The picture's finger tip is its corner facing the ring. Screen y points down, the
    // canvas's up: a hand from below has its tip at the picture's top.
    const bool fromRight = sx > 0.0f;
    const bool fromAbove = sy < 0.0f;
    handRect->pivot = {fromRight ? 0.0f : 1.0f, fromAbove ? 0.0f : 1.0f};
    const engine::Sprite* way = fromAbove ? (fromRight ? handFromUpRight : handFromUpLeft)
                                          : (fromRight ? handFromDownRight : handFromDownLeft);
    // Without a picture for that way the hand keeps the one it has: an image with none would
    // be drawn as a plain white square.
    auto* picture = pointer->getComponent<engine::Image>();
    if (picture && way) {
        picture->sprite = way;
    }
}

void TutorialSpot::reflect(engine::TypeBuilder<TutorialSpot> t) {
    t.field("target", &TutorialSpot::target)
        .field("grow", &TutorialSpot::grow)
        .field("hand", &TutorialSpot::hand)
        .field("handFromUpRight", &TutorialSpot::handFromUpRight)
        .field("handFromUpLeft", &TutorialSpot::handFromUpLeft)
        .field("handFromDownRight", &TutorialSpot::handFromDownRight)
        .field("handFromDownLeft", &TutorialSpot::handFromDownLeft)
        .method("place", &TutorialSpot::place);
}

} // namespace game
