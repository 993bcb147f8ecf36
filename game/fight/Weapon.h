// Sends a projectile on its way: a sideways speed and a spin. Every projectile template carries
// one, so it is also what stops a projectile's flight during the pause.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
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
    /// Holds the projectile where it is while the fight is paused and lets it fly on, with
    /// the speed and spin it had, once the fight resumes.
    void fixedUpdate() override;

    /// Speed 6 towards x (+1 right, -1 left, 0 none) and one turn of torque 180, so it spins.
    void direction(int x);

    static void reflect(engine::TypeBuilder<Weapon> t);

  private:
    void lookUpBody();

    bool held_ = false; ///< stopped by the pause
    bool wasKinematic_ = false;
    engine::Vec2 heldVelocity_;
    float heldSpin_ = 0.0f; ///< degrees per second
};

} // namespace game
