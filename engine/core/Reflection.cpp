#include "engine/core/Reflection.h"

#include "engine/core/Log.h"

namespace engine {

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
    return "?";
}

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
    auto& slot = types_[name];
    // Registering twice (two engines in one test process) starts the description afresh.
    slot = std::make_unique<ComponentType>();
    slot->name = name;
    slot->create = std::move(make);
    byCppType_[cppType] = slot.get();
    return *slot;
}

const ComponentType* TypeRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::typeOf(const Component& c) const {
    if (c.type_) {
        return c.type_;
    }
    auto it = byCppType_.find(std::type_index(typeid(c)));
    return it == byCppType_.end() ? nullptr : it->second;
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
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : types_) {
        out.push_back(type.get());
    }
    return out;
}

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
