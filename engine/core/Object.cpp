/*
 * Places scene objects in the world and keeps their tree consistent as they are shown, moved,
 * added and torn down. Each object owns its children and components, while roots are handed to and
 * taken from the world. A placement is composed on request from the transforms up the parent
 * chain. The shown state is instead stored per object, so a change of flag or parent must be
 * passed down the tree through refreshActive, which also tells the world what has just appeared.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Only the signs of the x and y cosines count: a yaw of 60 degrees changes nothing, while 180 with
// unit scale and no roll gives a = -1, d = 1.
Placement Placement::of(const Transform& local) {
    float sx = local.scale.x;
    float sy = local.scale.y;
    // Turning an object half-way about the vertical axis shows its back: in a side view that
    // is a mirror image, the same as a negative x scale.
    if (std::cos(local.rotation.y * kDegreesToRadians) < 0.0f) {
        sx = -sx;
    }
    if (std::cos(local.rotation.x * kDegreesToRadians) < 0.0f) {
        sy = -sy;
    }
    const float angle = local.rotation.z * kDegreesToRadians;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    Placement p;
    p.a = cs * sx;
    p.b = sn * sx;
    p.c = -sn * sy;
    p.d = cs * sy;
    p.tx = local.position.x;
    p.ty = local.position.y;
    p.z = local.position.z;
    return p;
}

// The child's map applies first, then this one: a parent at x 10 with scale 2 puts a child at
// local x 3 at 2 * 3 + 10 = 16. Depth is only added, never scaled.
Placement Placement::then(const Placement& child) const {
    Placement p;
    p.a = a * child.a + c * child.b;
    p.b = b * child.a + d * child.b;
    p.c = a * child.c + c * child.d;
    p.d = b * child.c + d * child.d;
    p.tx = a * child.tx + c * child.ty + tx;
    p.ty = b * child.tx + d * child.ty + ty;
    p.z = z + child.z;
    return p;
}

Vec2 Placement::inverse(Vec2 world) const {
    const float det = a * d - b * c;
    // A scale of zero on either axis flattens the map, and dividing by its determinant would give
    // infinities or NaN.
    if (std::fabs(det) < 1e-12f) {
        return {};
    }
    const float x = world.x - tx;
    const float y = world.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
}

Vec2 Placement::scale() const {
    const float sx = std::sqrt(a * a + b * b);
    const float det = a * d - b * c;
    if (sx < 1e-12f) {
        return {0.0f, std::sqrt(c * c + d * d)};
    }
    // The determinant is the product of both scales, so y follows from x. With a = 2, d = -3 the
    // result is (-2, 3): a flip in y is reported as a flip in x, and angle() supplies the matching
    // half turn.
    return mirrored() ? Vec2{-sx, -det / sx} : Vec2{sx, det / sx};
}

float Placement::angle() const {
    return mirrored() ? std::atan2(-b, -a) : std::atan2(b, a);
}

Object::Object(std::string name)
    : name_(std::move(name)), ownFrom_(transform_), own_(Placement::of(transform_)) {}

// Defined here because destroying the component pointers needs the full Component type, which the
// header only declares.
Object::~Object() = default;

void Object::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// The world hears only of a change from hidden to shown, and of a parent before its children.
void Object::refreshActive(bool parentActive) {
    const bool was = activeInHierarchy_;
    activeInHierarchy_ = parentActive && activeSelf_;
    if (activeInHierarchy_ && !was && world_) {
        world_->onShown(*this);
    }
    for (auto& child : children_) {
        child->refreshActive(activeInHierarchy_);
    }
}

// Padding bytes would make the memcmp below see differences that are not there.
static_assert(sizeof(Transform) == 9 * sizeof(float), "a transform compares as its nine floats");

const Placement& Object::ownPlacement() const {
    if (std::memcmp(&ownFrom_, &transform_, sizeof(Transform)) != 0) {
        ownFrom_ = transform_;
        own_ = Placement::of(transform_);
    }
    return own_;
}

// Ancestors are walked on each call, so a parent's move shows at once without any invalidation.
Placement Object::placement() const {
    const Placement& own = ownPlacement();
    return parent_ ? parent_->placement().then(own) : own;
}

Vec3 Object::worldPosition() const {
    const Placement p = placement();
    return {p.tx, p.ty, p.z};
}

void Object::setWorldPosition(Vec3 p) {
    if (!parent_) {
        transform_.position = p;
        return;
    }
    const Placement parentPlacement = parent_->placement();
    const Vec2 local = parentPlacement.inverse({p.x, p.y});
    transform_.position = {local.x, local.y, p.z - parentPlacement.z};
}

// A placement holds no depth scale, so z is multiplied up the parent chain separately.
Vec3 Object::worldScale() const {
    const Vec2 s = placement().scale();
    float z = transform_.scale.z;
    for (const Object* o = parent_; o; o = o->parent_) {
        z *= o->transform_.scale.z;
    }
    return {s.x, s.y, z};
}

// The new parent must not lie inside this object's own subtree, or the tree would end up owning
// itself. An object with neither parent nor world has no owner to take it from, and stays put.
void Object::setParent(Object* newParent) {
    if (newParent == parent_) {
        return;
    }
    World* world = world_;
    std::unique_ptr<Object> self = detach();
    if (!self && world) {
        self = world->takeRoot(*this);
    }
    if (!self) {
        return;
    }
    if (newParent) {
        self->parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        refreshActive(newParent->activeInHierarchy_);
    } else if (world) {
        world->adoptRoot(std::move(self));
    }
}

Object* Object::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Object* Object::findChild(const std::string& childName) const {
    for (const auto& c : children_) {
        if (c->name_ == childName) {
            return c.get();
        }
    }
    return nullptr;
}

// Empty steps and "." stay where they are, so "A//B" equals "A/B", a leading slash is still
// relative, and an empty path gives this object. Going ".." above a root gives null.
Object* Object::findPath(const std::string& childPath) const {
    const Object* current = this;
    std::size_t begin = 0;
    while (current && begin <= childPath.size()) {
        std::size_t end = childPath.find('/', begin);
        if (end == std::string::npos) {
            end = childPath.size();
        }
        const std::string step = childPath.substr(begin, end - begin);
        if (step == "..") {
            current = current->parent_;
        } else if (!step.empty() && step != ".") {
            current = current->findChild(step);
        }
        begin = end + 1;
    }
    return const_cast<Object*>(current);
}

std::string Object::path() const {
    return (parent_ ? parent_->path() : std::string()) + "/" + name_;
}

Object& Object::createChild(std::string childName) {
    auto child = std::make_unique<Object>(std::move(childName));
    Object& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    ref.refreshActive(activeInHierarchy_);
    if (world_) {
        ref.attachTo(world_);
    }
    return ref;
}

Object& Object::addChild(std::unique_ptr<Object> child) {
    Object& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    if (world_) {
        world_->beginBuild();
        ref.attachTo(world_);
        ref.refreshActive(activeInHierarchy_);
        world_->endBuild();
        // While another build is still open, creation is not started here.
        if (!world_->building()) {
            world_->createTree(ref);
        }
    } else {
        ref.refreshActive(activeInHierarchy_);
    }
    return ref;
}

Component& Object::addComponent(std::unique_ptr<Component> component) {
    // The owner and type are filled in before the world is told, so it receives a complete
    // component.
    component->object_ = this;
    if (!component->type_) {
        component->type_ = TypeRegistry::instance().typeOf(*component);
    }
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (world_) {
        world_->onComponentAdded(ref);
    }
    return ref;
}

void Object::attachTo(World* world) {
    world_ = world;
    for (auto& c : components_) {
        world->onComponentAdded(*c);
    }
    for (auto& child : children_) {
        child->attachTo(world);
    }
}

void Object::markRemoval() {
    removalRequested_ = true;
    for (auto& child : children_) {
        child->markRemoval();
    }
}

std::unique_ptr<Object> Object::detach() {
    if (!parent_) {
        return nullptr;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Object>& o) { return o.get() == this; });
    // Ownership is taken out before the erase, which would otherwise destroy this object in the
    // middle of its own method.
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

// Children go before their parent's components, and links to a component expire only after its
// onDestroy has run.
void Object::destroyComponents() {
    for (auto& child : children_) {
        child->destroyComponents();
    }
    for (auto& c : components_) {
        // A component of an object that was never shown was never created, so it gets no
        // removal step; it is still marked, or the world's list of live components would keep
        // pointing at it once the object is gone.
        const bool hadCreation = c->created_ && !c->destroyed_;
        // Set before onDestroy, so a nested pass over this component cannot run that step twice.
        c->destroyed_ = true;
        if (hadCreation) {
            c->onDestroy();
        }
        c->expireLinks();
    }
    expireLinks();
}

} // namespace engine
