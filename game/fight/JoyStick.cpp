#include "game/fight/JoyStick.h"

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Link<JoyStick> JoyStick::instance;

void JoyStick::awake() {
    // A link left from an earlier fight scene went empty with that scene's joystick.
    if (shared && !instance) {
        instance = this;
    }
}

void JoyStick::start() {
    backgroundimage = object().getComponent<engine::Image>();
    if (object().childCount() > 0) {
        JoyStickImage = object().child(0)->getComponent<engine::Image>();
    }
    leftCodes_.clear();
    rightCodes_.clear();
    for (const std::string& key : walkLeft) {
        leftCodes_.push_back(engine::Input::code(key));
    }
    for (const std::string& key : walkRight) {
        rightCodes_.push_back(engine::Input::code(key));
    }
}

float JoyStick::keysHorizontal() const {
    const engine::Input& input = engine().input();
    if (leftCodes_.empty() && rightCodes_.empty()) {
        return input.axis("Horizontal");
    }
    const auto held = [&](const std::vector<engine::KeyCode>& codes) {
        for (engine::KeyCode code : codes) {
            if (input.keyHeld(code)) {
                return true;
            }
        }
        return false;
    };
    return (held(rightCodes_) ? 1.0f : 0.0f) - (held(leftCodes_) ? 1.0f : 0.0f);
}

void JoyStick::update() {
    // Walking by keys or the pad's stick shows on the on-screen stick: the knob leans the way
    // the fighter walks. Only the picture moves; `inputVector` stays the finger's.
    if (inputVector.x != 0.0f) {
        return;
    }
    const float walking = keysHorizontal();
    if (walking != 0.0f || shownWalking_) {
        placeKnob({walking, inputVector.z});
        shownWalking_ = walking != 0.0f;
    }
}

void JoyStick::onPointerDown(const engine::PointerEvent& event) {
    // A touch anywhere on the background moves the knob there at once.
    onDrag(event);
}

void JoyStick::onDrag(const engine::PointerEvent& event) {
    engine::RectTransform* rect = backgroundRect();
    if (!rect) {
        return;
    }
    // Canvases are laid over the screen, so no camera sees the press.
    engine::Vec2 local;
    if (!engine::RectTransformUtility::screenPointToLocalPointInRectangle(
            *rect, event.screenPosition, nullptr, local)) {
        return;
    }
    const engine::Vec2 size = rect->size();
    if (size.x == 0.0f || size.y == 0.0f) {
        return;
    }
    engine::Vec3 v{2.0f * local.x / size.x, 0.0f, 2.0f * local.y / size.y};
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    if (length > 1.0f) {
        v = v * (1.0f / length);
    }
    inputVector = v;
    placeKnob({inputVector.x, inputVector.z});
}

void JoyStick::onPointerUp(const engine::PointerEvent&) {
    inputVector = {};
    placeKnob({0.0f, 0.0f});
}

float JoyStick::Horizontal() const {
    if (inputVector.x != 0.0f) {
        return inputVector.x < 0.0f ? -1.0f : 1.0f;
    }
    return keysHorizontal();
}

bool JoyStick::Vertical() const {
    return inputVector.z > 0.95f;
}

void JoyStick::OnGroundReset() {
    // Only the upward part goes; the sideways part and the vector's length stay as they are
    // until the finger moves again.
    inputVector.z = 0.0f;
    placeKnob({inputVector.x, 0.0f});
}

engine::RectTransform* JoyStick::backgroundRect() const {
    engine::Image* image = backgroundimage.get();
    return image ? image->object().getComponent<engine::RectTransform>()
                 : object().getComponent<engine::RectTransform>();
}

void JoyStick::placeKnob(engine::Vec2 deflection) {
    engine::RectTransform* rect = backgroundRect();
    engine::Image* knob = JoyStickImage.get();
    if (!rect || !knob) {
        return;
    }
    auto* knobRect = knob->object().getComponent<engine::RectTransform>();
    if (!knobRect) {
        return;
    }
    const engine::Vec2 half = rect->size() * 0.5f;
    engine::Vec2 at{deflection.x * half.x, deflection.y * half.y};
    // The knob's centre may travel over an ellipse inside the ring, smaller than it by the
    // knob's own radius; a deflection beyond it puts the knob on its edge, same direction.
    const engine::Vec2 knobHalf = knobRect->size() * 0.5f;
    const float reachX = std::max(0.0f, ringRadius * half.x - knobRadius * knobHalf.x);
    const float reachY = std::max(0.0f, ringRadius * half.y - knobRadius * knobHalf.y);
    if (reachX <= 0.0f || reachY <= 0.0f) {
        at = {};
    } else {
        const float beyond = std::hypot(at.x / reachX, at.y / reachY);
        if (beyond > 1.0f) {
            at = at * (1.0f / beyond);
        }
    }
    knobRect->anchoredPosition = at;
}

void JoyStick::reflect(engine::TypeBuilder<JoyStick> t) {
    t.field("backgroundimage", &JoyStick::backgroundimage)
        .field("JoyStickImage", &JoyStick::JoyStickImage)
        .field("inputVector", &JoyStick::inputVector)
        .field("ringRadius", &JoyStick::ringRadius)
        .field("knobRadius", &JoyStick::knobRadius)
        .field("walkLeft", &JoyStick::walkLeft)
        .field("walkRight", &JoyStick::walkRight)
        .field("shared", &JoyStick::shared)
        .staticField("instance", &JoyStick::instance)
        .method("OnGroundReset", &JoyStick::OnGroundReset);
}

} // namespace game
