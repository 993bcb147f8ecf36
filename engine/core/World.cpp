/*
 * Owns the root objects and takes their components through life: awake, start, updates and
 * removal. A tree enters through adoptRoot, and its components are registered in raw-pointer lists
 * by onComponentAdded. create then calls awake and queues the component for runPendingStarts, and
 * the update loops skip it until it has started. Delayed calls, routines and delayed removals are
 * timed against the shared clock `now_` and hold links that are checked before use. destroy only
 * marks and queues; processRemovals later purges the lists and frees the objects, in that order.
 */
#include "engine/core/World.h"

#include "engine/core/Clone.h"
#include "engine/core/Component.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

void collectDepthFirst(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        collectDepthFirst(*o.child(i), out);
    }
}

// Searches parents before children and returns the first match. A hidden object ends the search of
// its whole branch, so nothing below it is found.
Object* findShown(Object& o, const std::string& name) {
    if (!o.activeInHierarchy()) {
        return nullptr;
    }
    if (o.name() == name) {
        return &o;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (Object* hit = findShown(*o.child(i), name)) {
            return hit;
        }
    }
    return nullptr;
}

} // namespace

World::World(EngineContext* context) : context_(context) {}

// Valid only for a world that was made with a context.
Engine& World::engine() const {
    return context_->engine();
}

World::~World() {
    // Removal steps run for every remaining object, so components can release what they hold.
    for (auto& root : roots_) {
        root->markRemoval();
        root->destroyComponents();
    }
    // These lists hold plain pointers into the trees, so they are emptied before the roots are
    // freed.
    live_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    byType_.clear();
    roots_.clear();
}

Object& World::createObject(std::string name) {
    return adoptRoot(std::make_unique<Object>(std::move(name)));
}

// Takes ownership of a tree and brings it to life. While `building_` is above zero, onShown and
// onComponentAdded hold back awake; createTree then runs it once the whole tree is attached, so an
// awake can rely on its siblings and children being there.
Object& World::adoptRoot(std::unique_ptr<Object> root) {
    Object& ref = *root;
    roots_.push_back(std::move(root));
    ++building_;
    ref.attachTo(this);
    ref.refreshActive(true);
    --building_;
    if (building_ == 0) {
        createTree(ref);
    }
    return ref;
}

Object* World::root(std::size_t index) const {
    return index < roots_.size() ? roots_[index].get() : nullptr;
}

Object* World::find(const std::string& name) const {
    for (const auto& r : roots_) {
        if (Object* hit = findShown(*r, name)) {
            return hit;
        }
    }
    return nullptr;
}

// Unlike find, this also reaches hidden roots. For "/Canvas/Panel/Button" the leading slash is
// dropped, "Canvas" is matched against the roots and "Panel/Button" is looked up below it.
Object* World::findPath(const std::string& path) const {
    std::string rest = path;
    if (!rest.empty() && rest[0] == '/') {
        rest.erase(0, 1);
    }
    const std::size_t slash = rest.find('/');
    const std::string first = rest.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() == first) {
            if (slash == std::string::npos) {
                return r.get();
            }
            if (Object* hit = r->findPath(rest.substr(slash + 1))) {
                // Several roots may share a name, so a miss under one moves on to the next.
                return hit;
            }
        }
    }
    return nullptr;
}

// Lists hidden objects too, each parent ahead of its children.
std::vector<Object*> World::allObjects() const {
    std::vector<Object*> out;
    for (const auto& r : roots_) {
        collectDepthFirst(*r, out);
    }
    return out;
}

// The copy becomes a root even if the original has a parent, and the given position and rotation
// replace the copied ones.
Object& World::instantiate(const Object& original, Vec3 position, Vec3 rotation) {
    std::unique_ptr<Object> copy = cloneTree(original);
    copy->setName(original.name() + "(Clone)");
    copy->transform().position = position;
    copy->transform().rotation = rotation;
    // Set before adoption, because createTree skips an inactive root: a copy of a switched-off
    // object gets no awake until it is shown.
    copy->setActive(original.activeSelf());
    return adoptRoot(std::move(copy));
}

void World::destroy(Object& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // The object is not marked yet and lives on as usual until then. At `now_` 12.0 a delay of
        // 1.5 falls due at 13.5.
        delayedRemovals_.push_back({Link<Object>(&object), now_ + delaySeconds});
        return;
    }
    // A second request for the same object is ignored, so it is not queued twice.
    if (object.removalRequested()) {
        return;
    }
    object.markRemoval();
    removals_.emplace_back(&object);
}

// clearForSceneLoad looks at this flag on roots alone. A child is therefore moved out of its
// parent first, or it would go with its old root.
void World::keepAcrossLoads(Object& object) {
    if (object.parent()) {
        object.setParent(nullptr);
    }
    object.survivesSceneLoad_ = true;
}

void World::invoke(Component& component, const std::string& method, float delaySeconds,
                   MethodArg arg) {
    // Even with no delay the method is not called here; it waits for the next runDueInvokes.
    delayedCalls_.push_back(
        {Link<Component>(&component), method, std::move(arg), now_ + delaySeconds});
}

std::shared_ptr<Routine> World::startRoutine(Component& component, Routine::Body body) {
    auto routine = std::make_shared<Routine>(std::move(body));
    // The world holds its own reference, so the caller may drop the returned one. The link to the
    // component lets resumeRoutines cancel the routine when its owner goes.
    routines_.push_back({Link<Component>(&component), routine});
    return routine;
}

void World::onShown(Object& object) {
    if (building_ > 0) {
        return;
    }
    // Walks by index because an awake may add components and make the vector reallocate.
    // Components that were created earlier are passed over by create.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        create(*object.components_[i]);
    }
}

// Returns the world's own list, not a copy, so adding or removing components of that type changes
// it under the caller. A null or unused type gives a shared empty list.
const std::vector<Component*>& World::componentsOfType(const ComponentType* type) const {
    static const std::vector<Component*> none;
    const auto it = type ? byType_.find(type) : byType_.end();
    return it == byType_.end() ? none : it->second;
}

// Registers hidden components as well; the update loops filter them later. A component without a
// type joins `live_` alone and gets no frame steps.
void World::onComponentAdded(Component& component) {
    live_.push_back(&component);
    if (component.type_) {
        byType_[component.type_].push_back(&component);
    }
    const FrameSteps steps = component.type_ ? component.type_->steps : FrameSteps{};
    if (steps.update) {
        updaters_.push_back(&component);
    }
    if (steps.fixedUpdate) {
        fixedUpdaters_.push_back(&component);
    }
    // Comes last, so that the component can already be found by type when its awake runs.
    if (building_ == 0 && component.object_->activeInHierarchy()) {
        create(component);
    }
}

void World::create(Component& component) {
    if (component.created_) {
        return;
    }
    // Set before awake, so that showing the object again from inside awake cannot run it twice.
    component.created_ = true;
    // Queued ahead of awake, so this component starts before those that its awake creates.
    pendingStarts_.emplace_back(&component);
    component.awake();
}

// Wakes an object's components before its children's. Activity is tested anew at each level, so a
// branch hidden by an earlier awake is left for onShown.
void World::createTree(Object& root) {
    if (!root.activeInHierarchy()) {
        return;
    }
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        create(*root.components_[i]);
    }
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        createTree(*root.child(i));
    }
}

void World::runPendingStarts() {
    std::vector<Link<Component>> waiting;
    // A start may create further components, which land in the emptied queue and are started in
    // this same call.
    while (!pendingStarts_.empty()) {
        std::vector<Link<Component>> batch;
        batch.swap(pendingStarts_);
        for (auto& link : batch) {
            Component* c = link.get();
            if (!c || c->started_ || c->destroyed_) {
                continue;
            }
            if (!c->object_->activeInHierarchy()) {
                // Hidden again before it could start: it starts when shown.
                waiting.push_back(link);
                continue;
            }
            // Set before the call, so a start that triggers another pass does not run again.
            c->started_ = true;
            c->start();
        }
    }
    pendingStarts_.swap(waiting);
}

// Runs in order of registration. Components added during the loop are reached but skipped until
// started, and destroyed ones stay listed until processRemovals, so the index keeps its place.
void World::runFixedUpdates() {
    for (std::size_t i = 0; i < fixedUpdaters_.size(); ++i) {
        Component* c = fixedUpdaters_[i];
        if (c->started_ && !c->destroyed_ && c->object_->activeInHierarchy()) {
            c->fixedUpdate();
        }
    }
}

void World::runUpdates() {
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (c->started_ && !c->destroyed_ && c->object_->activeInHierarchy()) {
            c->update();
        }
    }
}

// Runs the calls whose time has come, in the order they were requested rather than by due time.
void World::runDueInvokes() {
    if (delayedCalls_.empty()) {
        return;
    }
    std::vector<DelayedCall> due;
    // Moves future calls to the front and due ones to the back, keeping the order within both. At
    // `now_` 5, due times 4, 7, 5 become 7 | 4, 5.
    auto split = std::stable_partition(delayedCalls_.begin(), delayedCalls_.end(),
                                       [this](const DelayedCall& d) { return d.due > now_; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(delayedCalls_.end()));
    delayedCalls_.erase(split, delayedCalls_.end());
    // The due calls now sit in a local list, so a called method can schedule more. A new one with
    // no delay waits for the next pass.
    for (auto& call : due) {
        Component* c = call.target.get();
        // Calls for a vanished or doomed target are dropped. A hidden one is still called, as
        // activity is not tested.
        if (!c || c->object_->removalRequested()) {
            continue;
        }
        if (!TypeRegistry::invoke(*c, call.method, call.arg)) {
            logOnce("invoke:" + call.method, LogLevel::Warning,
                    "delayed call to unknown method '" + call.method + "' on '" +
                        c->object().name() + "'");
        }
    }
}

void World::resumeRoutines() {
    // Routines started by a resumption run from the next frame end.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* owner = routines_[i].owner.get();
        if (!owner || owner->object_->removalRequested()) {
            routines_[i].routine->cancel();
            continue;
        }
        // A hidden owner's routine is kept but not resumed, so it waits until the owner is shown.
        if (owner->object_->activeInHierarchy()) {
            routines_[i].routine->resume(now_);
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const OwnedRoutine& r) { return r.routine->finished(); }),
                    routines_.end());
}

// Changes nothing. Links whose object is already gone do not count, so stale entries alone give
// false.
bool World::removalsDue() const {
    const auto due = [this](const DelayedRemoval& r) { return r.due <= now_ && r.target; };
    return std::any_of(removals_.begin(), removals_.end(),
                       [](const Link<Object>& o) { return o; }) ||
           std::any_of(delayedRemovals_.begin(), delayedRemovals_.end(), due);
}

// Works in stages: queue the delayed removals that are due, destroy the components of all queued
// objects, purge the pointer lists, then free the objects.
void World::processRemovals() {
    for (auto it = delayedRemovals_.begin(); it != delayedRemovals_.end();) {
        if (it->due <= now_) {
            if (Object* o = it->target.get()) {
                destroy(*o);
            }
            it = delayedRemovals_.erase(it);
        } else {
            ++it;
        }
    }
    if (removals_.empty()) {
        return;
    }
    // Removal steps may request further removals; keep going until none is left.
    std::vector<Object*> doomed;
    // The size is read again on each pass, so removals requested by destroyComponents are handled
    // in this loop too.
    for (std::size_t i = 0; i < removals_.size(); ++i) {
        Object* o = removals_[i].get();
        if (!o) {
            continue;
        }
        doomed.push_back(o);
        o->destroyComponents();
    }
    removals_.clear();
    // Must happen while the components still exist, because the test reads `destroyed_` through
    // their pointers.
    const auto gone = [](Component* c) { return c->destroyed_; };
    live_.erase(std::remove_if(live_.begin(), live_.end(), gone), live_.end());
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), gone), updaters_.end());
    fixedUpdaters_.erase(std::remove_if(fixedUpdaters_.begin(), fixedUpdaters_.end(), gone),
                         fixedUpdaters_.end());
    for (auto& [type, list] : byType_) {
        list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    }
    std::unordered_map<const Object*, bool> doomedSet;
    for (Object* o : doomed) {
        doomedSet[o] = true;
    }
    for (Object* o : doomed) {
        bool ancestorGoes = false;
        // Walks up the parents to find the topmost doomed object. If C is queued before its
        // grandparent G, the walk from C reaches G and C is skipped, as G owns it.
        for (const Object* p = o->parent(); p && !ancestorGoes; p = p->parent()) {
            ancestorGoes = doomedSet.count(p) > 0;
        }
        if (ancestorGoes) {
            continue; // deleted together with its ancestor
        }
        // A child is handed over by its parent, a root by takeRoot. Either way `owned` frees the
        // tree at the end of this pass.
        std::unique_ptr<Object> owned = o->detach();
        if (!owned) {
            owned = takeRoot(*o);
        }
    }
}

// Removes all roots not marked to survive, before returning. destroy merely queues them, so
// `roots_` is not erased from during the loop.
void World::clearForSceneLoad() {
    for (auto& root : roots_) {
        if (!root->survivesSceneLoad_) {
            destroy(*root);
        }
    }
    delayedRemovals_.erase(std::remove_if(delayedRemovals_.begin(), delayedRemovals_.end(),
                                          [](const DelayedRemoval& d) {
                                              Object* o = d.target.get();
                                              // Drops timers for objects that are going anyway,
                                              // while a surviving object keeps its delayed
                                              // removal.
                                              return !o || o->removalRequested();
                                          }),
                           delayedRemovals_.end());
    processRemovals();
}

// Gives up ownership of a root, or returns null if the object is not one. The pointer lists are
// not touched, so the caller must have purged them before letting the object go.
std::unique_ptr<Object> World::takeRoot(Object& object) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(),
                     [&object](const std::unique_ptr<Object>& r) { return r.get() == &object; });
    if (it == roots_.end()) {
        return nullptr;
    }
    std::unique_ptr<Object> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

} // namespace engine
