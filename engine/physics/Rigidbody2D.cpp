/*
 * Keeps a body's settings in plain fields and passes each change on to the Box2D body while there
 * is one. awake() hands the component to the engine's PhysicsSystem, which builds the Box2D body
 * from those fields and the pending velocity. From then on, motion calls go straight to Box2D,
 * while type and mass changes go through the system, which spreads the mass over the colliders.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/EngineContext.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    // removeBody() clears system_, so after onDestroy() this does nothing; a system destroyed
    // first has cleared it too.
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
        // An impulse changes velocity by impulse / mass: (4, 0) on mass 2 adds (2, 0). A mass of
        // zero or less counts as 1, as in PhysicsSystem::applyMass().
        pendingVelocity_ = pendingVelocity_ + impulse * (mass_ > 0.0f ? 1.0f / mass_ : 1.0f);
        return;
    }
    body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
}

void Rigidbody2D::addTorque(float torque) {
    if (body_) {
        body_->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::setKinematic(bool kinematic) {
    setBodyType(kinematic ? "kinematic" : "dynamic");
}

// --- Settings --------------------------------------------------------------------------------

void Rigidbody2D::setBodyType(const std::string& type) {
    bodyType_ = type;
    applyBodyType();
}

void Rigidbody2D::setMass(float kilograms) {
    mass_ = kilograms;
    applyMass();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    applyGravityScale();
}

void Rigidbody2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    applyFixedRotation();
}

void Rigidbody2D::setLinearDamping(float perSecond) {
    linearDamping_ = perSecond;
    applyDamping();
}

void Rigidbody2D::setAngularDamping(float perSecond) {
    angularDamping_ = perSecond;
    applyDamping();
}

void Rigidbody2D::applyBodyType() {
    // A body implies a system: addBody() sets system_ before body_, and both are cleared together
    // on removal, so system_ needs no check of its own.
    if (body_) {
        system_->applyBodyType(*this);
    }
}

void Rigidbody2D::applyMass() {
    if (body_) {
        system_->applyMass(*this);
    }
}

void Rigidbody2D::applyGravityScale() {
    if (body_) {
        body_->SetGravityScale(gravityScale_);
    }
}

void Rigidbody2D::applyFixedRotation() {
    // Writing the same value again skips the mass calculation.
    if (body_ && body_->IsFixedRotation() != fixedRotation_) {
        body_->SetFixedRotation(fixedRotation_);
        // Box2D works the mass out again from the fixtures' densities, which ours do not have.
        system_->applyMass(*this);
    }
}

void Rigidbody2D::applyDamping() {
    if (body_) {
        body_->SetLinearDamping(linearDamping_);
        body_->SetAngularDamping(angularDamping_);
    }
}

Vec2 Rigidbody2D::position() const {
    // A disabled body no longer follows its object, since syncBody() returns before copying the
    // placement, so its own position may be stale.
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
