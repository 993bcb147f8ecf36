// One call a button makes: a method, by name, on the first component of the target object
// that has it, with an optional argument written as text in the scene data:
//   {"target": "/GameManager", "method": "ActivateFighter", "argument": "3"}
// or a scene to load by name, so a screen that only leads elsewhere needs no code:
//   {"scene": "FirstScene"}
#pragma once

#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {

class Assets;
class Component;
class EngineContext;
class Object;

struct ButtonAction {
    Link<Object> target;
    std::string method;
    /// "" = no argument. Otherwise converted to what the method takes: a whole number, a
    /// number, the text itself, or the sound clip of that name.
    std::string argument;
    /// The scene this call loads (at the end of the frame, as every load); "" = a method call.
    std::string scene;

    /// Makes the call. A missing target or a target without the method is logged once per
    /// button and method, and nothing is called.
    void run(EngineContext& engine, const std::string& buttonPath) const;

    /// Makes a copy of a list of calls on behalf of `owner`; false if one of them removed the
    /// owner (a scene loaded at once), and the rest are not made.
    static bool runList(Component& owner, const std::vector<ButtonAction>& calls);

    /// The method of that name on the first component of `target` that has it, or null.
    static const MethodInfo* findMethod(const Object& target, const std::string& method);
    /// Whether `text` converts to what a method of `kind` takes; if not, `wanted` says what
    /// it should have been ("a number", "a known sound clip").
    static bool argumentFits(const std::string& text, ArgKind kind, const Assets& assets,
                             std::string& wanted);
    /// The load-time check of one list of calls, named `list` in data ("onClick"): each call
    /// with a target names a method of one of the target's components, with an argument that
    /// method can take. On a fault, `at` and `what` say where and what.
    static bool checkList(const char* list, const std::vector<ButtonAction>& calls,
                          const Assets& assets, std::string& at, std::string& what);

    /// Whether `scene` is a scene the assets hold; if not, `what` says so and names them.
    static bool sceneKnown(const std::string& scene, const Assets& assets, std::string& what);

    /// The keys of one call in data: "target" and "method" (and "argument"), or "scene" alone.
    /// A call without a target (`null`, a template's open end) is reported when it is made.
    static void reflect(RecordBuilder<ButtonAction> r) {
        r.memberUnless("target", &ButtonAction::target, "scene")
            .memberUnless("method", &ButtonAction::method, "scene")
            .optional("argument", &ButtonAction::argument)
            .optionalText("scene", &ButtonAction::scene);
    }
};

} // namespace engine
