// The base class of every behaviour attached to an object. The engine drives it through the
// calls below; the order within a frame is written down in docs/architecture.md.
#pragma once

#include "engine/core/Link.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

class Collider;
class Engine;
class EngineContext;
class Object;
class World;
struct ComponentType;

/// The other side of a collision or trigger contact, as seen by the receiver.
struct Contact {
    Collider* collider = nullptr; ///< the other collider
    Object* object = nullptr;     ///< the other collider's object
};

/// A pointer (finger or mouse) event routed to a UI element.
struct PointerEvent {
    int pointerId = 0;
    Vec2 screenPosition; ///< pixels, origin top-left
    Vec2 delta;          ///< pixels moved since the previous event of this pointer
};

class Component : public Trackable {
  public:
    Component() = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    /// The world of the owning object. Only valid during engine calls.
    World& world() const;
    /// What engine modules see of the running engine. Only valid during engine calls.
    EngineContext& context() const;
    /// The whole engine (input, store, scene loading), for game components.
    Engine& engine() const;
    const ComponentType* type() const { return type_; }
    bool started() const { return started_; }
    bool created() const { return created_; }

    /// Creation step: once, when the object is first shown in a running world (inside the
    /// copy call for template copies, so fields set after it are seen by `start`).
    virtual void awake() {}
    /// Start step: once, before the first frame step or physics step of this component.
    virtual void start() {}
    /// Frame step.
    virtual void update() {}
    /// Physics step, at the fixed physics rate, before the physics engine steps.
    virtual void fixedUpdate() {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onCollisionExit(const Contact&) {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    /// Removal step: once, when the object's removal takes effect (only if created).
    virtual void onDestroy() {}

  private:
    friend class Object;
    friend class World;
    friend class TypeRegistry;

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

} // namespace engine
