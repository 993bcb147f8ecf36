/*
 * Copies the linked template at the launcher's world position and hands the direction to the
 * copy's Weapon component, if it has one; with no template linked, nothing happens.
 */
#include "game/fight/ThrowWeapon.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/fight/Weapon.h"

namespace game {

void ThrowWeapon::ThrowWep(int x) {
    if (!weapon) {
        return;
    }
    engine::Object& copy = world().instantiate(*weapon, object().worldPosition());
    if (auto* projectile = copy.getComponent<Weapon>()) {
        projectile->direction(x);
    }
}

void ThrowWeapon::reflect(engine::TypeBuilder<ThrowWeapon> t) {
    t.field("weapon", &ThrowWeapon::weapon).method("ThrowWep", &ThrowWeapon::ThrowWep);
}

} // namespace game
