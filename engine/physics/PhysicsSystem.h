// The 2D physics of the running scene, on Box2D. Once per fixed step it pushes what code and
// animation changed (teleports, switched or moved colliders, body settings) into the physics
// world, steps it, writes the bodies' motion back to their objects and then delivers the
// contacts found during the step to the components of the objects involved.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <memory>

namespace engine {

class Collider;
class Rigidbody2D;
struct Placement;

class PhysicsSystem final : public EngineSystem {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void physicsStep(EngineContext& engine, float dt) override;
    void sceneLoaded(EngineContext& engine) override;

    /// World units per second squared; (0, -9.81) unless tuned.
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 gravity);
    int velocityIterations() const { return velocityIterations_; }
    int positionIterations() const { return positionIterations_; }
    /// Solver iterations per step: more is steadier stacking, at a cost.
    void setIterations(int velocity, int position);

    /// Box2D bodies in the world, including the static ones made for static colliders.
    std::size_t worldBodyCount() const;

    // --- Book-keeping for the body and collider components ---------------------------------

    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    /// Gives a body the type its `bodyType` names, now (a body made kinematic stops).
    void applyBodyType(Rigidbody2D& body);
    /// Spreads a body's `mass` over its solid colliders, now.
    void applyMass(Rigidbody2D& body);
    /// Brings a collider's fixture up to date now (made, rebuilt, moved or dropped).
    void syncCollider(Collider& collider);

  private:
    struct Impl;

    void prepareStep();
    void syncBody(Rigidbody2D& body);
    void writeBack(Rigidbody2D& body);
    Rigidbody2D* findOwner(Collider& collider);
    const Placement& frameOf(Rigidbody2D& body);
    void refreshCollider(Collider& collider);
    void dropFixture(Collider& collider);
    void dropStaticBody(Collider& collider);

    std::unique_ptr<Impl> impl_;
    Vec2 gravity_{0.0f, -9.81f};
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
};

} // namespace engine
