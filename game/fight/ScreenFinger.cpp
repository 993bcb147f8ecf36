/*
 * Turns calls into touch events on the input queue under one pointer id. `down_` lets only
 * alternating presses and releases through, and `at_` follows each press and move because
 * release() is given no point of its own.
 */
#include "game/fight/ScreenFinger.h"

#include "engine/input/Input.h"

namespace game {

using EventType = engine::InputEvent::Type;

void ScreenFinger::press(engine::Input& input, engine::Vec2 at) {
    if (down_) {
        return;
    }
    input.queue({EventType::PointerDown, id_, at, {}, engine::InputDevice::Touch, true});
    down_ = true;
    at_ = at;
}

void ScreenFinger::moveTo(engine::Input& input, engine::Vec2 at) {
    if (!down_) {
        return;
    }
    input.queue({EventType::PointerMove, id_, at, {}, engine::InputDevice::Touch, true});
    at_ = at;
}

void ScreenFinger::release(engine::Input& input) {
    if (!down_) {
        return;
    }
    input.queue({EventType::PointerUp, id_, at_, {}, engine::InputDevice::Touch, true});
    down_ = false;
}

void ScreenFinger::tap(engine::Input& input, engine::Vec2 at) {
    // Without this, press() would ignore a finger already down and the tap would send no new
    // press.
    release(input);
    press(input, at);
    release(input);
}

} // namespace game
