#include "game/fight/Weapon.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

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
