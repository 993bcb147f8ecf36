#include "game/fight/KeyboardControls.h"

#include "engine/core/Object.h"
#include "engine/core/ScreenLocator.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "game/shell/ControlBindings.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace game {
namespace {

/// How far past the rim the jump pointer goes, in half sizes of the joystick: beyond the rim
/// the stick reads a full push whatever the exact size.
constexpr float kPastTheRim = 1.5f;

std::vector<engine::KeyCode> codes(std::initializer_list<std::string> names) {
    std::vector<engine::KeyCode> out;
    for (const std::string& name : names) {
        out.push_back(engine::Input::code(name));
    }
    return out;
}

} // namespace

const KeyboardControls::ActionKeys& KeyboardControls::actionKeys() {
    const engine::Store& store = engine().store();
    if (keysRead_ && store.changeCount() == keysReadAt_) {
        return keys_;
    }
    keysRead_ = true;
    keysReadAt_ = store.changeCount();
    const ControlBindings::Side half = ControlBindings::sideNamed(side);
    const ControlBindings b = ControlBindings::read(store, half);
    using A = ControlBindings;
    const auto bound = [&](int action) {
        return codes(
            {b.keys[static_cast<std::size_t>(action)], b.pads[static_cast<std::size_t>(action)]});
    };
    keys_ = {bound(A::Jump), bound(A::Block), bound(A::Attack), bound(A::Special), bound(A::Pause)};
    // The second keys of the first release (W and Space jump, either shoulder blocks) stay,
    // unless the player gave one of them to another action.
    const auto extra = [&](std::vector<engine::KeyCode>& to, const char* name) {
        for (int i = 0; i < A::kActionCount; ++i) {
            if (b.keys[static_cast<std::size_t>(i)] == name ||
                b.pads[static_cast<std::size_t>(i)] == name) {
                return;
            }
        }
        to.push_back(engine::Input::code(name));
    };
    if (half == ControlBindings::Side::Player) {
        extra(keys_.jump, "w");
        extra(keys_.jump, "space");
    }
    const char* const pad = half == ControlBindings::Side::VersusTwo ? "pad2_" : "pad_";
    extra(keys_.block, (std::string(pad) + "leftshoulder").c_str());
    extra(keys_.block, (std::string(pad) + "rightshoulder").c_str());
    return keys_;
}

void KeyboardControls::start() {
    jump_ = ScreenFinger(kJumpPointer + pointerOffset);
    block_ = ScreenFinger(kBlockPointer + pointerOffset);
    attack_ = ScreenFinger(kTapPointer + pointerOffset);
    special_ = ScreenFinger(kTapPointer + 1 + pointerOffset);
    pause_ = ScreenFinger(kTapPointer + 2 + pointerOffset);
}

void KeyboardControls::update() {
    engine::Input& input = engine().input();
    if (input.focusLost()) {
        // Everything held was let go with the focus; a press queued just before may still
        // land, so let go of ours explicitly too (a release of a pointer not held is ignored).
        jump_.release(input);
        block_.release(input);
        return;
    }

    const ActionKeys& keys = actionKeys();
    const bool jump = anyHeld(keys.jump);
    if (jump && !jump_.down()) {
        engine::Vec2 centre, half;
        if (locate(joystick, centre, half)) {
            // Down at the centre, then straight up: the stick's sideways part stays exactly 0,
            // so the walking keys still steer through its fallback to the axis, and a landing
            // flattens the knob as it does under a finger held up.
            jump_.press(input, centre);
            jump_.moveTo(input, {centre.x, centre.y - kPastTheRim * half.y});
        }
    } else if (!jump) {
        jump_.release(input);
    }

    const bool block = anyHeld(keys.block);
    if (block && !block_.down()) {
        engine::Vec2 centre, half;
        if (locate(blockButton, centre, half)) {
            block_.press(input, centre);
        }
    } else if (!block) {
        block_.release(input);
    }

    if (anyPressed(keys.attack)) {
        tap(attackButton, attack_);
    }
    if (anyPressed(keys.special)) {
        tap(specialButton, special_);
    }
    if (anyPressed(keys.pause)) {
        tap(pauseButton, pause_);
    }
}

bool KeyboardControls::anyHeld(const std::vector<engine::KeyCode>& keys) const {
    for (engine::KeyCode key : keys) {
        if (engine().input().keyHeld(key)) {
            return true;
        }
    }
    return false;
}

bool KeyboardControls::anyPressed(const std::vector<engine::KeyCode>& keys) const {
    for (engine::KeyCode key : keys) {
        if (engine().input().keyPressed(key)) {
            return true;
        }
    }
    return false;
}

bool KeyboardControls::locate(const engine::Link<engine::Object>& control, engine::Vec2& centre,
                              engine::Vec2& half) const {
    engine::Object* o = control.get();
    auto* locator = engine().service<engine::ScreenLocator>();
    return o && o->activeInHierarchy() && locator && locator->locate(*o, centre, half);
}

void KeyboardControls::tap(const engine::Link<engine::Object>& control, ScreenFinger& finger) {
    engine::Vec2 centre, half;
    if (locate(control, centre, half)) {
        finger.tap(engine().input(), centre);
        if (auto* button = control.get()->getComponent<engine::Button>()) {
            button->light(tapLitSeconds);
        }
    }
}

void KeyboardControls::reflect(engine::TypeBuilder<KeyboardControls> t) {
    t.field("joystick", &KeyboardControls::joystick)
        .field("attackButton", &KeyboardControls::attackButton)
        .field("specialButton", &KeyboardControls::specialButton)
        .field("blockButton", &KeyboardControls::blockButton)
        .field("pauseButton", &KeyboardControls::pauseButton)
        .field("tapLitSeconds", &KeyboardControls::tapLitSeconds)
        .field("side", &KeyboardControls::side)
        .field("pointerOffset", &KeyboardControls::pointerOffset);
}

} // namespace game
