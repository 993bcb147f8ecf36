// What every collider shares: where its outline sits on its object, whether it is a trigger,
// and the switch that takes it out of the physics world. The physics system turns the outline
// into a fixture on the collider's body and keeps it following the object every step, so a
// hit box on an animated limb moves with the limb.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <cstddef>
#include <cstdint>

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

class Collider : public Component {
  public:
    /// Centre of the outline in the object's own space.
    Vec2 offset;
    /// A trigger reports overlaps (onTriggerEnter) and never pushes anything.
    bool isTrigger = false;
    float friction = 0.2f;
    float restitution = 0.0f;

    Collider() = default;
    ~Collider() override;

    bool enabled() const { return enabled_; }
    /// Switches the collider off or on at once. Switching it on while it overlaps something
    /// gives a new contact begin on the next physics step.
    void setEnabled(bool on);
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }

    /// The body this collider moves with: the Rigidbody2D on its object or on the nearest
    /// ancestor that has one. Null for a static collider (floors, walls).
    Rigidbody2D* attachedBody() const;
    /// Whether the collider is in the physics world right now (enabled, shown, not removed).
    bool inWorld() const { return fixture_ != nullptr; }

    /// The outline's four corners in the object's own space, in order around the outline.
    virtual void outline(Vec2 (&corners)[4]) const = 0;

    void awake() override;
    void onDestroy() override;

  protected:
    /// Registers the fields and methods every collider type shares.
    template <class T> static void reflectCollider(TypeBuilder<T>& t) {
        t.field("offset", &Collider::offset)
            .field("isTrigger", &Collider::isTrigger)
            .field("enabled", &Collider::enabled_)
            .field("friction", &Collider::friction)
            .field("restitution", &Collider::restitution)
            .method("enable", &Collider::enable)
            .method("disable", &Collider::disable);
    }

  private:
    friend class PhysicsSystem;

    bool enabled_ = true;
    PhysicsSystem* system_ = nullptr;
    std::size_t index_ = 0; ///< place in the system's collider list

    // Where the fixture lives: the owning body's Box2D body, or a static body of our own.
    Link<Rigidbody2D> owner_;
    b2Body* host_ = nullptr;
    b2Body* staticBody_ = nullptr;
    b2Fixture* fixture_ = nullptr;

    // The owner lookup is redone only when bodies come or go or the collider is moved.
    std::uint64_t ownerGeneration_ = 0;
    const Object* ownerLookupParent_ = nullptr;

    // What the fixture was last built from, to notice changes.
    Vec2 appliedCorners_[4];
    bool appliedTrigger_ = false;
    float appliedFriction_ = 0.0f;
    float appliedRestitution_ = 0.0f;
};

} // namespace engine
