/*
 * Reads the lock from the store at start and on every update and brings the badge, the extra modes
 * and the button's tint in line with it.
 */
#include "game/menus/FreeFightLock.h"

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "game/shell/PrefKeys.h"

namespace game {

void FreeFightLock::show() {
    const bool locked = !freeFightOpen(engine().store());
    if (engine::Object* b = badge.get(); b && b->activeSelf() != locked) {
        b->setActive(locked);
    }
    for (const engine::Link<engine::Object>& mode : shownWhenOpen) {
        // Equal values mean the wrong state: locked and active gets hidden, open and inactive gets
        // shown.
        if (engine::Object* o = mode.get(); o && o->activeSelf() == locked) {
            o->setActive(!locked);
        }
    }
    if (engine::Image* picture = button.get()) {
        // Written on every call, so a colour set elsewhere does not last.
        picture->color = locked ? lockedTint : engine::Color{};
    }
}

void FreeFightLock::reflect(engine::TypeBuilder<FreeFightLock> t) {
    t.field("badge", &FreeFightLock::badge)
        .field("button", &FreeFightLock::button)
        .field("lockedTint", &FreeFightLock::lockedTint)
        .field("shownWhenOpen", &FreeFightLock::shownWhenOpen);
}

} // namespace game
