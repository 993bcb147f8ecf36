/*
 * Looks up methods by name through the type registry, going over an object's components in order.
 * One function collects the matches to call, the other lists the names on offer for messages.
 */
#include "engine/core/MethodLookup.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <algorithm>

namespace engine {

std::vector<const MethodInfo*> methodsNamed(const Object& target, const std::string& method) {
    std::vector<const MethodInfo*> found;
    for (const auto& component : target.components()) {
        const ComponentType* type = TypeRegistry::instance().typeOf(*component);
        // A component whose type is not registered has no method table and is skipped, as is one
        // without this method.
        if (const MethodInfo* info = type ? type->findMethod(method) : nullptr) {
            found.push_back(info);
        }
    }
    return found;
}

std::string methodNames(const Object& target) {
    std::vector<std::string> names;
    for (const auto& component : target.components()) {
        const ComponentType* type = TypeRegistry::instance().typeOf(*component);
        if (!type) {
            continue;
        }
        for (const MethodInfo& m : type->methods) {
            // A linear search keeps the names in first-seen order, which a sorted set would lose.
            if (std::find(names.begin(), names.end(), m.name) == names.end()) {
                names.push_back(m.name);
            }
        }
    }
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined.empty() ? "none" : joined;
}

} // namespace engine
