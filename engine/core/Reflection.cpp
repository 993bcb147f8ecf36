/*
 * Holds the component classes and answers lookups by type name, C++ type or instance. A class is
 * described at once through addType, or parked by addLater and described by the first lookup that
 * reaches it. Both ways end in addType, which takes the class out of the waiting maps and enters
 * it in the described ones. Lookups that are const can therefore still change the maps.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Log.h"

namespace engine {

// Some words differ from the enumerator: Sprite gives "picture" and Enum gives "word".
const char* fieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Int:
        return "int";
    case FieldKind::Float:
        return "float";
    case FieldKind::String:
        return "string";
    case FieldKind::Vec2:
        return "vec2";
    case FieldKind::Vec3:
        return "vec3";
    case FieldKind::Color:
        return "color";
    case FieldKind::ObjectLink:
        return "object link";
    case FieldKind::ComponentLink:
        return "component link";
    case FieldKind::Sprite:
        return "picture";
    case FieldKind::Clip:
        return "clip";
    case FieldKind::List:
        return "list";
    case FieldKind::Enum:
        return "word";
    case FieldKind::Record:
        return "record";
    }
    // Reached only by a value outside the enumerators, since the switch has a case for each and no
    // default.
    return "?";
}

// Searches the instance fields, not staticFields. The first match wins, so a field copied in by an
// earlier inherit() hides a later one of the same name. The pointer goes into the vector, and
// adding a field can invalidate it.
const FieldInfo* ComponentType::findField(const std::string& fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

const MethodInfo* ComponentType::findMethod(const std::string& methodName) const {
    for (const auto& m : methods) {
        if (m.name == methodName) {
            return &m;
        }
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

ComponentType& TypeRegistry::addType(const std::string& name, std::type_index cppType,
                                     std::function<std::unique_ptr<Component>()> make) {
    // A class registered now is no longer waiting to be described.
    if (const auto waiting = pending_.find(name); waiting != pending_.end()) {
        pendingByCppType_.erase(waiting->second.cppType);
        pending_.erase(waiting);
    }
    // The new count makes typeOfClass look its type up again instead of using a pointer to a
    // description replaced below.
    ++registrations_;
    auto& slot = types_[name];
    // Registering twice (two engines in one test process) starts the description afresh.
    slot = std::make_unique<ComponentType>();
    slot->name = name;
    slot->create = std::move(make);
    byCppType_[cppType] = slot.get();
    return *slot;
}

void TypeRegistry::addLater(const std::string& name, std::type_index cppType, Make make,
                            Describe describe) {
    // Parking an already described name would have no effect on find(), which looks in types_
    // first and would go on returning the old description.
    if (types_.count(name) != 0) {
        // Registering twice starts the description afresh, as add() does.
        describe(addType(name, cppType, make));
        return;
    }
    ++registrations_;
    pending_.insert_or_assign(name, Pending{cppType, make, describe});
    pendingByCppType_.insert_or_assign(cppType, name);
}

const ComponentType* TypeRegistry::describePending(std::string name) const {
    const auto it = pending_.find(name);
    if (it == pending_.end()) {
        return nullptr;
    }
    // Out of the waiting list first: a description that asks for its base class (inherit)
    // finds that one described, never itself again.
    const Pending pending = it->second;
    pending_.erase(it);
    pendingByCppType_.erase(pending.cppType);
    auto& self = const_cast<TypeRegistry&>(*this);
    // The type is in types_ before its description runs, so a lookup of this name from inside the
    // description gets this same entry, still being filled.
    ComponentType& type = self.addType(name, pending.cppType, pending.make);
    pending.describe(type);
    return &type;
}

void TypeRegistry::describeAllPending() const {
    // Starts from begin() each round, because describing one type can also describe its base and
    // erase both, which would invalidate a kept iterator.
    while (!pending_.empty()) {
        describePending(pending_.begin()->first);
    }
}

const ComponentType* TypeRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? describePending(name) : it->second.get();
}

const ComponentType* TypeRegistry::typeOf(const Component& c) const {
    if (c.type_) {
        return c.type_;
    }
    // typeid on the reference gives the instance's dynamic class, not Component.
    return findClass(typeid(c));
}

const ComponentType* TypeRegistry::findClass(std::type_index cppType) const {
    auto it = byCppType_.find(cppType);
    if (it != byCppType_.end()) {
        return it->second;
    }
    const auto waiting = pendingByCppType_.find(cppType);
    return waiting == pendingByCppType_.end() ? nullptr : describePending(waiting->second);
}

std::unique_ptr<Component> TypeRegistry::create(const std::string& name) const {
    const ComponentType* type = find(name);
    if (!type) {
        return nullptr;
    }
    auto component = type->create();
    component->type_ = type;
    return component;
}

std::vector<const ComponentType*> TypeRegistry::types() const {
    // Must come before the loop, since describing a type inserts it into types_.
    describeAllPending();
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : types_) {
        out.push_back(type.get());
    }
    return out;
}

// True means the method was found and called, not that the argument fitted. The registered call
// converts it: 2.7f reaches an int method as 2, and an argument of an unrelated kind becomes 0, an
// empty string or null.
bool TypeRegistry::invoke(Component& component, const std::string& method, const MethodArg& arg) {
    const ComponentType* type = instance().typeOf(component);
    const MethodInfo* m = type ? type->findMethod(method) : nullptr;
    if (!m) {
        return false;
    }
    m->call(component, arg);
    return true;
}

} // namespace engine
