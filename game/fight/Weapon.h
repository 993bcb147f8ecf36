// Sends a projectile on its way: a sideways speed and a spin.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class Weapon : public engine::Component {
  public:
    /// The projectile's own physics body.
    engine::Link<engine::Rigidbody2D> rb;

    /// Looked up already at creation, because a launcher calls `direction` on a fresh copy
    /// before the copy's start step has run.
    void awake() override;
    void start() override;

    /// Speed 6 towards x (+1 right, -1 left, 0 none) and one turn of torque 180, so it spins.
    void direction(int x);

    static void reflect(engine::TypeBuilder<Weapon> t);

  private:
    void lookUpBody();
};

} // namespace game
