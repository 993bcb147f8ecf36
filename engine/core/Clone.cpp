/*
 * Copies an object tree in two passes. The first builds the objects and components and records in
 * a map which copy stands for which original; the second copies field values and moves links
 * through that map. Links wait for the second pass because one may point at an object or component
 * that the walk builds later.
 */
#include "engine/core/Clone.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

using CloneMap = std::unordered_map<const Trackable*, Trackable*>;
using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

// Builds the copy of one object, then recurses into its children. The returned object's own active
// flag is left to the caller, so both the child loop and cloneTree set it.
std::unique_ptr<Object> cloneStructure(const Object& original, CloneMap& map,
                                       ComponentPairs& pairs) {
    auto copy = std::make_unique<Object>(original.name());
    copy->setTag(original.tag());
    copy->transform() = original.transform();
    map[&original] = copy.get();
    for (const auto& component : original.components()) {
        const ComponentType* type = TypeRegistry::instance().typeOf(*component);
        if (!type) {
            logOnce("clone-unregistered", LogLevel::Error,
                    "a component on '" + original.name() + "' has no registered type; not copied");
            // Entered in neither map nor pairs, so the second pass does not visit it and links to
            // it are not moved.
            continue;
        }
        Component& made = copy->addComponent(TypeRegistry::instance().create(type->name));
        map[component.get()] = &made;
        pairs.emplace_back(component.get(), &made);
    }
    for (std::size_t i = 0; i < original.childCount(); ++i) {
        const Object& child = *original.child(i);
        std::unique_ptr<Object> childCopy = cloneStructure(child, map, pairs);
        childCopy->setActive(child.activeSelf());
        copy->addChild(std::move(childCopy));
    }
    return copy;
}

// A target missing from the map lies outside the tree or was not copied; the link then keeps the
// value the field copy gave it.
void remapLink(void* address, const CloneMap& map) {
    auto* link = static_cast<LinkBase*>(address);
    auto it = map.find(link->raw());
    if (it != map.end()) {
        link->assign(it->second);
    }
}

/// Points the links inside one copied value (a link, a list, a record of a list) at the
/// copies of their targets. `f` describes the value; for a list's elements it is the list's
/// field, which also describes a record's members.
void remapLinks(const FieldInfo& f, FieldKind kind, void* value, const CloneMap& map) {
    switch (kind) {
    case FieldKind::ObjectLink:
    case FieldKind::ComponentLink:
        remapLink(value, map);
        return;
    case FieldKind::List:
        // The field stays the same while the kind changes: a list of records goes from List to
        // Record here, and the Record case then walks f.members.
        for (std::size_t i = 0, n = f.list.size(value); i < n; ++i) {
            remapLinks(f, f.elementKind, f.list.at(value, i), map);
        }
        return;
    case FieldKind::Record:
        for (const FieldInfo& m : f.members) {
            remapLinks(m, m.kind, m.inRecord(value), map);
        }
        return;
    default:
        return;
    }
}

void copyFields(const ComponentType& type, const Component& from, Component& to,
                const CloneMap& map) {
    for (const FieldInfo& f : type.fields) {
        if (f.runtimeState) {
            continue; // a copy starts its counters and clocks afresh
        }
        void* dst = f.address(to);
        // Must come before remapLinks, which looks up the original targets in the copied value and
        // replaces them in place.
        f.copy(dst, f.address(const_cast<Component&>(from)));
        remapLinks(f, f.kind, dst, map);
    }
}

} // namespace

std::unique_ptr<Object> cloneTree(const Object& original) {
    CloneMap map;
    ComponentPairs pairs;
    std::unique_ptr<Object> copy = cloneStructure(original, map, pairs);
    copy->setActive(original.activeSelf());
    for (auto& [from, to] : pairs) {
        copyFields(*from->type(), *from, *to, map);
    }
    return copy;
}

} // namespace engine
