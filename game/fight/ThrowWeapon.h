// A launcher that creates a projectile at its own position and sends it sideways. Bound in a
// scene (a button or an animation event); the fighters' special attacks throw on their own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

namespace engine {
class Object;
}

namespace game {

class ThrowWeapon : public engine::Component {
  public:
    /// The projectile template.
    engine::Link<engine::Object> weapon;

    /// A copy of `weapon` here, unrotated, sent towards x (+1 right, -1 left). It has no
    /// timed removal: it lives until a fighter removes it.
    void ThrowWep(int x);

    static void reflect(engine::TypeBuilder<ThrowWeapon> t);
};

} // namespace game
