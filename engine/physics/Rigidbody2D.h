// A body that moves under physics (dynamic), moves only when code moves it (kinematic) or never
// moves (static). Every collider on its object and on descendants without a body of their own
// belongs to it. The physics system writes the body's position (and turn, unless the rotation
// is fixed) back to the object after every step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <cstddef>
#include <cstdint>
#include <string>

class b2Body;

namespace engine {

class PhysicsSystem;

class Rigidbody2D final : public Component {
  public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    // Each setting reaches the physics world when it is written: through these setters from
    // code, through the change hooks below from scene data and animation clips. Nothing is
    // compared from step to step.

    /// "dynamic", "kinematic" or "static".
    const std::string& bodyType() const { return bodyType_; }
    void setBodyType(const std::string& type);
    /// Kilograms, spread over the body's solid colliders.
    float mass() const { return mass_; }
    void setMass(float kilograms);
    /// Multiplies the world's gravity for this body.
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// The body never turns (fighters stay upright).
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    /// Slows the body down over time (per second); 0 keeps it going.
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float perSecond);
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float perSecond);

    /// World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Turning speed in degrees per second (counter-clockwise); 0 before the body exists.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Adds an impulse (kg · units/s) at the centre of mass.
    void addImpulse(Vec2 impulse);
    /// Adds a torque (N · units) for the next physics step.
    void addTorque(float torque);
    /// A kinematic body stops and holds still until code moves it; switching back to dynamic
    /// lets physics take it again.
    void setKinematic(bool kinematic);
    bool isKinematic() const { return bodyType_ == "kinematic"; }
    /// The body's position in world units (the object's when the body is not in the world).
    Vec2 position() const;
    /// Whether the body takes part in the physics world now (shown and not removed).
    bool inWorld() const;

    void awake() override;
    void onDestroy() override;

    static void reflect(TypeBuilder<Rigidbody2D> t) {
        t.choice("bodyType", &Rigidbody2D::bodyType_, {"dynamic", "kinematic", "static"},
                 &Rigidbody2D::applyBodyType)
            .field("mass", &Rigidbody2D::mass_, &Rigidbody2D::applyMass)
            .field("gravityScale", &Rigidbody2D::gravityScale_, &Rigidbody2D::applyGravityScale)
            .field("fixedRotation", &Rigidbody2D::fixedRotation_, &Rigidbody2D::applyFixedRotation)
            .field("linearDamping", &Rigidbody2D::linearDamping_, &Rigidbody2D::applyDamping)
            .field("angularDamping", &Rigidbody2D::angularDamping_, &Rigidbody2D::applyDamping)
            .method("setGravityScale", &Rigidbody2D::setGravityScale)
            .method("addTorque", &Rigidbody2D::addTorque);
    }

  private:
    friend class PhysicsSystem;

    // Tell the physics world about the field just written (nothing before the body exists:
    // it is made from the fields).
    void applyBodyType();
    void applyMass();
    void applyGravityScale();
    void applyFixedRotation();
    void applyDamping();

    std::string bodyType_ = "dynamic";
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    bool fixedRotation_ = false;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.0f;

    PhysicsSystem* system_ = nullptr;
    std::size_t index_ = 0; ///< place in the system's body list
    b2Body* body_ = nullptr;
    Vec2 pendingVelocity_; ///< a velocity set before the body exists

    // The object's world placement, worked out once per step for the body and its colliders.
    Placement frame_;
    std::uint64_t frameStamp_ = 0;
    // A collider's outline moved on the body: Box2D's broad phase must hear of it before the
    // step, or a contact with the moved outline would start one step late.
    bool geometryMoved_ = false;
};

} // namespace engine
