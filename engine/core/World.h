// The world: the objects of the running scene and the lifecycle the engine drives on them.
// It owns the root objects (each object owns its children), keeps the flat list of live
// components for the per-frame calls, and holds the queues of pending starts, removals,
// delayed named calls and waiting routines.
#pragma once

#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Engine;
class EngineContext;
class Object;

class World {
  public:
    explicit World(EngineContext* context = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// What engine modules see of the running engine.
    EngineContext& context() const { return *context_; }
    /// The whole engine, for game code (see EngineContext::engine).
    Engine& engine() const;
    bool hasEngine() const { return context_ != nullptr; }

    /// Game time in seconds, as the world's queues see it (set by the engine every frame).
    double now() const { return now_; }
    void setNow(double now) { now_ = now; }

    // --- Objects -------------------------------------------------------------------------

    /// A new shown root object.
    Object& createObject(std::string name);
    /// Takes ownership of a built object tree as a root. Its components are created (in
    /// tree order) if it is shown, unless a scene build is under way.
    Object& adoptRoot(std::unique_ptr<Object> root);
    std::size_t rootCount() const { return roots_.size(); }
    Object* root(std::size_t index) const;
    /// First shown object with this name, searching depth-first in scene order.
    Object* find(const std::string& name) const;
    /// Follows "/Root/Child" from the roots; null if any step is missing.
    Object* findPath(const std::string& path) const;
    /// Every object depth-first in scene order (for dumps and tools).
    std::vector<Object*> allObjects() const;

    /// A copy of `original` (a template's prototype or a live object) at a position and
    /// rotation, named after the original with "(Clone)". The copy's creation steps run
    /// inside this call; its start steps run before its first frame or physics step.
    Object& instantiate(const Object& original, Vec3 position, Vec3 rotation = {});

    /// Requests the removal of an object and its children. With no delay it takes effect at
    /// the end of this frame; the object counts as removed for physics events at once.
    void destroy(Object& object, float delaySeconds = 0.0f);
    /// Keeps a root object (and its children) alive across scene loads.
    void keepAcrossLoads(Object& object);

    // --- Calls ---------------------------------------------------------------------------

    /// Calls a registered method of `component` by name after `delaySeconds` of game time.
    /// Dropped if the component's object is removed first.
    void invoke(Component& component, const std::string& method, float delaySeconds,
                MethodArg arg = {});
    /// Starts a routine owned by `component`; it is resumed at frame ends while the
    /// component's object is shown, and dropped when the object is removed.
    std::shared_ptr<Routine> startRoutine(Component& component, Routine::Body body);

    // --- Lifecycle steps, driven by the engine in frame order ------------------------------

    /// Runs the start step of every created component that has not started, including those
    /// created by other start steps.
    void runPendingStarts();
    void runFixedUpdates();
    void runUpdates();
    void runDueInvokes();
    void resumeRoutines();
    /// Carries out the removals requested so far (and delayed removals now due).
    void processRemovals();
    /// Whether `processRemovals` would remove anything now.
    bool removalsDue() const;
    /// Removes every object not kept across loads, now (for a scene load).
    void clearForSceneLoad();

    /// Live components, in creation order (physics and other systems iterate these).
    const std::vector<Component*>& components() const { return live_; }
    /// The live components of exactly one registered class (not its subclasses), in creation
    /// order: systems that serve one class find its few components without walking them all.
    /// Empty for a null type (components of unregistered classes are in no such list).
    const std::vector<Component*>& componentsOfType(const ComponentType* type) const;

    /// While a build is under way, newly shown objects wait with their creation steps.
    void beginBuild() { ++building_; }
    void endBuild() { --building_; }
    bool building() const { return building_ > 0; }
    /// Runs the creation steps of a shown tree, in tree order.
    void createTree(Object& root);

  private:
    friend class Object;

    void onShown(Object& object);
    void onComponentAdded(Component& component);
    void create(Component& component);
    std::unique_ptr<Object> takeRoot(Object& object);
    void removeNow(Object& object);
    void forgetComponents(Object& object);

    struct DelayedCall {
        Link<Component> target;
        std::string method;
        MethodArg arg;
        double due = 0.0;
    };
    struct DelayedRemoval {
        Link<Object> target;
        double due = 0.0;
    };
    struct OwnedRoutine {
        Link<Component> owner;
        std::shared_ptr<Routine> routine;
    };

    EngineContext* context_ = nullptr;
    double now_ = 0.0;
    int building_ = 0;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Component*> live_;
    // The live components whose class has a frame step or a physics step, in creation order
    // (the order the steps are called in).
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::unordered_map<const ComponentType*, std::vector<Component*>> byType_;
    std::vector<Link<Component>> pendingStarts_;
    std::vector<Link<Object>> removals_;
    std::vector<DelayedRemoval> delayedRemovals_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<OwnedRoutine> routines_;
};

} // namespace engine
