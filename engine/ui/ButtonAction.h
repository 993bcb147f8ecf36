// One call a button makes: a method, by name, on the first component of the target object
// that has it, with an optional argument written as text in the scene data.
#pragma once

#include "engine/core/Link.h"

#include <string>
#include <vector>

namespace engine {

class EngineContext;
class Object;

struct ButtonAction {
    Link<Object> target;
    std::string method;
    /// "" = no argument. Otherwise converted to what the method takes: a whole number, a
    /// number, the text itself, or the sound clip of that name.
    std::string argument;

    /// Makes the call. A missing target or a target without the method is logged once per
    /// button and method, and nothing is called.
    void run(EngineContext& engine, const std::string& buttonPath) const;

    /// Zips the three parallel lists of a button's data into actions; the method list sets
    /// the count, a missing target or argument counts as empty.
    static std::vector<ButtonAction> zip(const std::vector<Link<Object>>& targets,
                                         const std::vector<std::string>& methods,
                                         const std::vector<std::string>& arguments);
};

} // namespace engine
