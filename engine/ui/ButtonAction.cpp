/*
 * Carries out the calls that scene data describes as text, and checks the same descriptions ahead
 * of time. When a list is made, each entry either loads a scene or looks for the named method on
 * the target's components, converts its argument text to the kind that method declares and invokes
 * it. The check applies the same number and clip tests, but stops at the first fault and hands it
 * back as strings, where a run logs a warning and carries on. `convert` and `argumentFits` must
 * therefore keep accepting the same texts.
 */
#include "engine/ui/ButtonAction.h"

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/MethodLookup.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Text that does not fit never stops the call: after the warning, a bad number becomes the same
// empty argument as no text at all, and an unknown clip becomes a null clip pointer. `where` names
// the button and method, and is part of the key that keeps the warning from repeating.
MethodArg convert(const std::string& text, ArgKind kind, EngineContext& engine,
                  const std::string& where) {
    if (text.empty() || kind == ArgKind::None) {
        return {};
    }
    auto warn = [&](const char* wanted) {
        logOnce("button-arg:" + where, LogLevel::Warning,
                where + ": argument '" + text + "' is not " + wanted);
    };
    switch (kind) {
    case ArgKind::Int:
    case ArgKind::Float: {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // `strtod` stops at the first character it cannot use, so the whole text counts as a
        // number only if `end` reached its end: "3" passes, "3x" stops after one character and is
        // refused. It also accepts "inf" and "nan", which `isfinite` turns away.
        if (end != text.c_str() + text.size() || !std::isfinite(value)) {
            warn("a number");
            return {};
        }
        if (kind == ArgKind::Int) {
            // The cast drops the fraction toward zero, so "2.9" gives 2 and "-2.9" gives -2.
            return static_cast<int>(value);
        }
        return static_cast<float>(value);
    }
    case ArgKind::String:
        return text;
    case ArgKind::Clip: {
        const AudioClip* clip = engine.assets().clip(text);
        if (!clip) {
            warn("a known sound clip");
        }
        return clip;
    }
    case ArgKind::None:
        break;
    }
    return {};
}

} // namespace

const MethodInfo* ButtonAction::findMethod(const Object& target, const std::string& method) {
    const std::vector<const MethodInfo*> found = methodsNamed(target, method);
    return found.empty() ? nullptr : found.front();
}

// `wanted` is filled for numbers and clips even when the text fits, so it means something only
// after a false result.
bool ButtonAction::argumentFits(const std::string& text, ArgKind kind, const Assets& assets,
                                std::string& wanted) {
    if (text.empty()) {
        return true;
    }
    switch (kind) {
    case ArgKind::Int:
    case ArgKind::Float: {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        wanted = "a number";
        return end == text.c_str() + text.size() && std::isfinite(value);
    }
    case ArgKind::Clip:
        wanted = "a known sound clip";
        return assets.clip(text) != nullptr;
    // Text given to a method without an argument passes here, and `convert` drops it when the call
    // is made.
    case ArgKind::String:
    case ArgKind::None:
        return true;
    }
    return true;
}

bool ButtonAction::sceneKnown(const std::string& scene, const Assets& assets, std::string& what) {
    if (!assets.sceneFile(scene).empty()) {
        return true;
    }
    std::string names;
    for (const std::string& name : assets.sceneNames()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    what = "no scene '" + scene + "'; the scenes are: " + (names.empty() ? "none" : names);
    return false;
}

bool ButtonAction::checkList(const char* list, const std::vector<ButtonAction>& calls,
                             const Assets& assets, std::string& at, std::string& what) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const ButtonAction& call = calls[i];
        const std::string prefix = std::string(list) + "/" + std::to_string(i) + "/";
        if (!call.scene.empty()) {
            // Set before the tests, so `at` may be written for a call that turns out fine; read it
            // only after a false result. The second call of "onClick" gives "onClick/1/scene".
            at = prefix + "scene";
            // `run` looks at the scene first and returns, so a method, target or argument beside
            // it would be silently ignored.
            if (!call.method.empty() || call.target.get() || !call.argument.empty()) {
                what = "a call loads a scene or calls a method, not both";
                return false;
            }
            if (!sceneKnown(call.scene, assets, what)) {
                return false;
            }
            continue;
        }
        // A call without a target is reported when it is made: templates leave some open.
        const Object* target = call.target.get();
        if (!target) {
            continue;
        }
        const MethodInfo* info = findMethod(*target, call.method);
        if (!info) {
            at = prefix + "method";
            what = "no component of '" + target->path() + "' has a method '" + call.method +
                   "'; its methods are: " + methodNames(*target);
            return false;
        }
        std::string wanted;
        if (!argumentFits(call.argument, info->arg, assets, wanted)) {
            at = prefix + "argument";
            what = "'" + call.method + "' takes " + wanted + ", not '" + call.argument + "'";
            return false;
        }
    }
    return true;
}

bool ButtonAction::runList(Component& owner, const std::vector<ButtonAction>& calls) {
    World* w = owner.object().world();
    // With no engine to run them in, no calls are made; the result is still true because the owner
    // has not been removed.
    if (!w || !w->hasEngine()) {
        return true;
    }
    const std::vector<ButtonAction> copy = calls; // a call may change the list
    // The token expires with the owner, which can then be detected without touching it. The path
    // is taken now for the same reason: it stays usable whatever the calls do.
    const std::weak_ptr<char> alive = owner.lifetimeToken();
    const std::string path = owner.object().path();
    for (const ButtonAction& a : copy) {
        a.run(w->context(), path);
        if (alive.expired()) {
            return false;
        }
    }
    return true;
}

void ButtonAction::run(EngineContext& engine, const std::string& buttonPath) const {
    if (!scene.empty()) {
        engine.loadScene(scene);
        return;
    }
    Object* object = target.get();
    const std::string where = "button '" + buttonPath + "' call '" + method + "'";
    // An object already marked for removal counts as no target, though the link still reaches it.
    if (!object || object->removalRequested()) {
        logOnce("button-target:" + where, LogLevel::Warning, where + " has no target object");
        return;
    }
    for (const auto& component : object->components()) {
        const ComponentType* type = TypeRegistry::instance().typeOf(*component);
        const MethodInfo* info = type ? type->findMethod(method) : nullptr;
        if (info) {
            // Returning at once keeps later components with the same method from being called too,
            // and ends the walk over a component list that the call itself may have changed.
            TypeRegistry::invoke(*component, method, convert(argument, info->arg, engine, where));
            return;
        }
    }
    // Scene data is checked at load, so this is a target whose components changed since.
    logOnce("button-method:" + where, LogLevel::Warning,
            where + ": no component of '" + object->path() + "' has that method");
}

} // namespace engine
