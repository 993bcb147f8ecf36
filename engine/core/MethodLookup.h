// Finding the named methods an object's components offer, for everything that calls methods
// by name from data (button calls, animation events) and for the errors that list them.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Object;
struct MethodInfo;

/// The method called `method` on each component of `target` that registered one, in
/// component order (empty when none has it).
std::vector<const MethodInfo*> methodsNamed(const Object& target, const std::string& method);

/// Every method name the components of `target` offer, each once, comma-separated in
/// component order; "none" when they offer none.
std::string methodNames(const Object& target);

} // namespace engine
