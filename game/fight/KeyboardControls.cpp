#include "game/fight/KeyboardControls.h"

#include "engine/core/Object.h"
#include "engine/core/ScreenLocator.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

namespace game {
namespace {

using EventType = engine::InputEvent::Type;

/// How far past the rim the jump pointer goes, in half sizes of the joystick: beyond the rim
/// the stick reads a full push whatever the exact size.
constexpr float kPastTheRim = 1.5f;

} // namespace

void KeyboardControls::update() {
    engine::Input& input = engine().input();
    if (input.focusLost()) {
        // Everything held was let go with the focus; a press queued just before may still
        // land, so let go of ours explicitly too (a release of a pointer not held is ignored).
        releaseJump();
        releaseBlock();
        return;
    }

    const bool jump = anyHeld({"up", "w", "space", "pad_a"});
    if (jump && !jumpHeld_) {
        engine::Vec2 centre, half;
        if (locate(joystick, centre, half)) {
            // Down at the centre, then straight up: the stick's sideways part stays exactly 0,
            // so the walking keys still steer through its fallback to the axis, and a landing
            // flattens the knob as it does under a finger held up.
            jumpAt_ = {centre.x, centre.y - kPastTheRim * half.y};
            input.queue({EventType::PointerDown, kJumpPointer, centre, {}});
            input.queue({EventType::PointerMove, kJumpPointer, jumpAt_, {}});
            jumpHeld_ = true;
        }
    } else if (!jump && jumpHeld_) {
        releaseJump();
    }

    const bool block = anyHeld({"l", "pad_rightshoulder", "pad_leftshoulder"});
    if (block && !blockHeld_) {
        engine::Vec2 half;
        if (locate(blockButton, blockAt_, half)) {
            input.queue({EventType::PointerDown, kBlockPointer, blockAt_, {}});
            blockHeld_ = true;
        }
    } else if (!block && blockHeld_) {
        releaseBlock();
    }

    if (anyPressed({"j", "pad_x"})) {
        tap(attackButton, kTapPointer);
    }
    if (anyPressed({"k", "pad_y"})) {
        tap(specialButton, kTapPointer + 1);
    }
    if (anyPressed({"escape", "p", "pad_start"})) {
        tap(pauseButton, kTapPointer + 2);
    }
}

bool KeyboardControls::anyHeld(std::initializer_list<const char*> keys) const {
    for (const char* key : keys) {
        if (engine().input().keyHeld(key)) {
            return true;
        }
    }
    return false;
}

bool KeyboardControls::anyPressed(std::initializer_list<const char*> keys) const {
    for (const char* key : keys) {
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

void KeyboardControls::tap(const engine::Link<engine::Object>& control, int pointer) {
    engine::Vec2 centre, half;
    if (!locate(control, centre, half)) {
        return;
    }
    engine::Input& input = engine().input();
    input.queue({EventType::PointerDown, pointer, centre, {}});
    input.queue({EventType::PointerUp, pointer, centre, {}});
}

void KeyboardControls::releaseJump() {
    if (jumpHeld_) {
        engine().input().queue({EventType::PointerUp, kJumpPointer, jumpAt_, {}});
        jumpHeld_ = false;
    }
}

void KeyboardControls::releaseBlock() {
    if (blockHeld_) {
        engine().input().queue({EventType::PointerUp, kBlockPointer, blockAt_, {}});
        blockHeld_ = false;
    }
}

void KeyboardControls::reflect(engine::TypeBuilder<KeyboardControls> t) {
    t.field("joystick", &KeyboardControls::joystick)
        .field("attackButton", &KeyboardControls::attackButton)
        .field("specialButton", &KeyboardControls::specialButton)
        .field("blockButton", &KeyboardControls::blockButton)
        .field("pauseButton", &KeyboardControls::pauseButton);
}

} // namespace game
