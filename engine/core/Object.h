// Objects: the nodes of a scene. An object has a name, a tag, a shown/hidden flag, a
// transform relative to its parent, ordered children that it owns, and components.
#pragma once

#include "engine/core/Link.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class World;

/// Position, rotation (Euler angles in degrees) and scale, relative to the parent.
struct Transform {
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1.0f, 1.0f, 1.0f};
};

/// The 2D placement of an object in the world: an affine map composed from the transforms of
/// the object and its ancestors. A yaw of 180 degrees mirrors like a negative x scale does.
struct Placement {
    // | a c tx |
    // | b d ty |
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
    float z = 0.0f;

    static Placement of(const Transform& local);
    Placement then(const Placement& child) const;
    Vec2 apply(Vec2 local) const {
        return {a * local.x + c * local.y + tx, b * local.x + d * local.y + ty};
    }
    /// The local point that maps to `world`; the origin when the map is degenerate.
    Vec2 inverse(Vec2 world) const;
    Vec2 position() const { return {tx, ty}; }
    /// Scale along the object's own axes; x is negative when the object is mirrored.
    Vec2 scale() const;
    /// Rotation in radians, counter-clockwise, after taking the mirroring into the x scale.
    float angle() const;
    bool mirrored() const { return a * d - b * c < 0.0f; }
};

class Object final : public Trackable {
  public:
    explicit Object(std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    /// The object's own shown flag.
    bool activeSelf() const { return activeSelf_; }
    /// Shown and every ancestor shown: only such objects receive engine calls.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object. Showing it for the first time creates its components.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Vec3 localPosition() const { return transform_.position; }
    void setLocalPosition(Vec3 p) { transform_.position = p; }
    Vec3 localScale() const { return transform_.scale; }
    void setLocalScale(Vec3 s) { transform_.scale = s; }
    Vec3 localRotation() const { return transform_.rotation; }
    void setLocalRotation(Vec3 r) { transform_.rotation = r; }

    /// World placement through all ancestors.
    Placement placement() const;
    /// The placement of the object's own transform alone (`Placement::of(transform())`).
    const Placement& ownPlacement() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Vec3 worldScale() const;

    Object* parent() const { return parent_; }
    /// Moves the object under `parent` (null: a root of its world), keeping its local values.
    void setParent(Object* parent);
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t index) const;
    /// First direct child with this name, or null.
    Object* findChild(const std::string& name) const;
    /// Follows a "A/B/C" path of child names from this object; null if any step is missing.
    Object* findPath(const std::string& path) const;
    /// "/Root/Child/Grandchild": the object's path from its scene root.
    std::string path() const;
    /// Adds a new child object at the end of the children.
    Object& createChild(std::string name);
    /// Takes ownership of a built object tree as the last child.
    Object& addChild(std::unique_ptr<Object> child);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Adds a component; in a running world its creation step runs now if the object is shown.
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T, class... Args> T& addComponent(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// First component of type T on this object, or null.
    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    /// First component of type T on this object or its descendants (shown or not).
    template <class T> T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (auto* t = child->getComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    /// First component of type T on this object or its nearest ancestor that has one.
    template <class T> T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_) {
            if (auto* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    /// The world this object lives in; null for a template's dormant prototype.
    World* world() const { return world_; }
    bool removalRequested() const { return removalRequested_; }
    bool survivesSceneLoad() const { return survivesSceneLoad_; }

  private:
    friend class World;
    friend class SceneLoader;

    void attachTo(World* world);
    void refreshActive(bool parentActive);
    void markRemoval();
    std::unique_ptr<Object> detach();
    void destroyComponents();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool removalRequested_ = false;
    bool survivesSceneLoad_ = false;
    Transform transform_;
    // The own placement, worked out again only when the transform is no longer the one it was
    // worked out from (compared bit for bit, so it is exactly what working it out would give):
    // placements are asked for many times a frame (hit boxes, heads, the camera), most of
    // them of transforms that have not moved, and each costs a sine and a cosine.
    mutable Transform ownFrom_;
    mutable Placement own_;
    Object* parent_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
