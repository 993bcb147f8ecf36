#include "engine/physics/Rigidbody2D.h"

#include "engine/core/EngineContext.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    if (system_) {
        system_->removeBody(*this);
    }
}

void Rigidbody2D::awake() {
    World* w = object().world();
    if (!w || !w->hasEngine()) {
        return;
    }
    if (auto* physics = w->context().system<PhysicsSystem>()) {
        physics->addBody(*this);
    }
}

void Rigidbody2D::onDestroy() {
    if (system_) {
        system_->removeBody(*this);
    }
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) {
        return pendingVelocity_;
    }
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() / kDegreesToRadians : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (body_) {
        body_->SetAngularVelocity(degreesPerSecond * kDegreesToRadians);
    }
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
    if (!body_) {
        pendingVelocity_ = pendingVelocity_ + impulse * (mass > 0.0f ? 1.0f / mass : 1.0f);
        return;
    }
    system_->pushBodyState(*this); // a mass set since the last step counts already
    body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
}

void Rigidbody2D::addTorque(float torque) {
    if (body_) {
        system_->pushBodyState(*this);
        body_->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::setKinematic(bool kinematic) {
    bodyType = kinematic ? "kinematic" : "dynamic";
    if (system_) {
        system_->pushBodyState(*this);
    }
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale = scale;
    if (system_) {
        system_->pushBodyState(*this);
    }
}

Vec2 Rigidbody2D::position() const {
    if (!body_ || !body_->IsEnabled()) {
        return object().worldPosition().xy();
    }
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

bool Rigidbody2D::inWorld() const {
    return body_ && body_->IsEnabled();
}

} // namespace engine
