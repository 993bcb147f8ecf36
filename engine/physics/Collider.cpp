/*
 * Connects a collider to the physics system: awake registers it if the world has an engine with
 * that system, and onDestroy or the destructor asks for its removal.
 */
#include "engine/physics/Collider.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider::~Collider() {
    if (system_) {
        system_->removeCollider(*this);
    }
}

void Collider::awake() {
    World* w = object().world();
    if (!w || !w->hasEngine()) {
        return;
    }
    if (auto* physics = w->context().system<PhysicsSystem>()) {
        physics->addCollider(*this);
    }
}

void Collider::onDestroy() {
    if (system_) {
        system_->removeCollider(*this);
    }
}

void Collider::setEnabled(bool on) {
    // Stored before the sync, so the system sees the new value.
    enabled_ = on;
    if (system_) {
        system_->syncCollider(*this);
    }
}

Rigidbody2D* Collider::attachedBody() const {
    // Until its first step the collider has not looked for its owner yet.
    if (system_ && ownerGeneration_ != 0) {
        return owner_.get();
    }
    // Searches on every call, so the answer is right even before registration.
    return object().getComponentInParent<Rigidbody2D>();
}

} // namespace engine
