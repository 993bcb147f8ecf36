#include "game/fight/Weapon.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fight/GameManager.h"

namespace game {
namespace {

constexpr float kSpeed = 6.0f;
constexpr float kTorque = 180.0f;

} // namespace

void Weapon::awake() {
    lookUpBody();
}

void Weapon::start() {
    lookUpBody();
}

void Weapon::fixedUpdate() {
    // The pause stops the fighters but not the engine's physics: a projectile left flying
    // would hit a fighter who cannot move or block. Judged before the physics step, so a
    // projectile never moves in a paused step.
    const bool paused = GameManager::pause;
    if (paused == held_ || !rb) {
        return;
    }
    held_ = paused;
    if (paused) {
        heldVelocity_ = rb->velocity();
        heldSpin_ = rb->angularVelocity();
        wasKinematic_ = rb->isKinematic();
        rb->setKinematic(true); // holds still, whatever gravity the template gives it
    } else {
        rb->setKinematic(wasKinematic_);
        rb->setVelocity(heldVelocity_);
        rb->setAngularVelocity(heldSpin_);
    }
}

void Weapon::lookUpBody() {
    rb = object().getComponent<engine::Rigidbody2D>();
}

void Weapon::direction(int x) {
    if (!rb) {
        lookUpBody();
    }
    if (!rb) {
        return;
    }
    rb->setVelocity({kSpeed * static_cast<float>(x), 0.0f});
    rb->addTorque(kTorque);
}

void Weapon::reflect(engine::TypeBuilder<Weapon> t) {
    t.field("rb", &Weapon::rb).method("direction", &Weapon::direction);
}

} // namespace game
