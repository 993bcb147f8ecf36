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

void remapLink(void* address, const CloneMap& map) {
    auto* link = static_cast<LinkBase*>(address);
    auto it = map.find(link->raw());
    if (it != map.end()) {
        link->assign(it->second);
    }
}

void copyFields(const ComponentType& type, const Component& from, Component& to,
                const CloneMap& map) {
    for (const FieldInfo& f : type.fields) {
        void* dst = f.address(to);
        const void* src = f.address(const_cast<Component&>(from));
        f.copy(dst, src);
        const FieldKind kind = f.valueKind();
        if (kind != FieldKind::ObjectLink && kind != FieldKind::ComponentLink) {
            continue;
        }
        if (f.kind == FieldKind::List) {
            const std::size_t n = f.list.size(dst);
            for (std::size_t i = 0; i < n; ++i) {
                remapLink(f.list.at(dst, i), map);
            }
        } else {
            remapLink(dst, map);
        }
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
