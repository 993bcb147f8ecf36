/*
 * Matches the events in a controller's clips against the methods that an object's components
 * offer. firstUnreachableEvent walks clips and events in stored order and stops at the first
 * problem, which eventProblem finds by looking up the method name and comparing argument kinds.
 * controllerForCheck supplies a controller for such checks from a cache that lives as long as the
 * program, keyed by file path, write time and size.
 */
#include "engine/animation/EventCheck.h"

#include "engine/animation/ControllerParser.h"
#include "engine/core/Assets.h"
#include "engine/core/MethodLookup.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <map>
#include <system_error>

namespace engine {
namespace {

const char* argumentName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Int:
    case ArgKind::Float:
        return "a number";
    case ArgKind::String:
        return "a string";
    case ArgKind::Clip:
        return "a sound clip";
    }
    return "?";
}

// Names the event's JSON key to blame in an error. An event that passes no argument has no such
// key, so it falls back to "method".
const char* argumentKey(ArgKind kind) {
    switch (kind) {
    case ArgKind::Int:
        return "int";
    case ArgKind::Float:
        return "float";
    case ArgKind::String:
        return "string";
    case ArgKind::Clip:
        return "clip";
    case ArgKind::None:
        break;
    }
    return "method";
}

/// Whether a method taking `taken` can be called with what an event passes. An event without
/// an argument calls any method (it gets 0 or empty); numbers convert between int and float.
bool fits(ArgKind passed, ArgKind taken) {
    if (passed == ArgKind::None) {
        return true;
    }
    // A method that takes no argument refuses a number, because None is neither of the two numeric
    // kinds.
    if (passed == ArgKind::Int || passed == ArgKind::Float) {
        return taken == ArgKind::Int || taken == ArgKind::Float;
    }
    return passed == taken;
}

} // namespace

std::string eventProblem(const ClipEvent& event, const Object& target, std::string& key) {
    const std::vector<const MethodInfo*> methods = methodsNamed(target, event.method);
    if (methods.empty()) {
        key = "method";
        return "no component of '" + target.path() + "' has a method '" + event.method +
               "'; its methods are: " + methodNames(target);
    }
    // One matching method is not enough. If one component's method takes a float and another's of
    // the same name takes a string, an event passing an int fits the first but fails on the
    // second, with key "int".
    for (const MethodInfo* method : methods) {
        if (!fits(event.argKind, method->arg)) {
            key = argumentKey(event.argKind);
            return "'" + event.method + "' takes " + argumentName(method->arg) + ", not " +
                   argumentName(event.argKind);
        }
    }
    return {};
}

std::string firstUnreachableEvent(const AnimatorController& controller,
                                  const std::filesystem::path& file, const Object& target,
                                  const Assets& assets) {
    for (const AnimationClip& clip : controller.clips) {
        for (const ClipEvent& event : clip.events) {
            std::string key;
            std::string problem = eventProblem(event, target, key);
            // The sound is looked up only once the methods accept the event, so a wrong method or
            // argument kind is reported ahead of a missing clip.
            if (problem.empty() && event.argKind == ArgKind::Clip && !assets.clip(event.textArg)) {
                key = "clip";
                problem = "no sound clip named '" + event.textArg + "'";
            }
            if (!problem.empty()) {
                return file.string() + ": " + event.where + "/" + key + ": " + problem;
            }
        }
    }
    return {};
}

std::filesystem::path controllerFile(const Assets& assets, const std::string& name) {
    return assets.dataFile("animations/" + name + ".json");
}

std::shared_ptr<const AnimatorController> controllerForCheck(const Assets& assets,
                                                             const std::string& name) {
    // A scene of many animators on one controller reads it once; a file rewritten since (a
    // test, an edit while the game runs) is read again.
    static std::map<std::string, std::shared_ptr<const AnimatorController>> read;
    const std::filesystem::path file = controllerFile(assets, name);
    std::error_code error;
    // The error_code overload reports a missing file without throwing. Returning here stores
    // nothing, so a file that appears later is picked up by the next call.
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) {
        return nullptr;
    }
    // The browser build's file clock counts in a 128-bit number, which to_string cannot take.
    const std::string key =
        file.string() + "|" +
        std::to_string(static_cast<long long>(written.time_since_epoch().count())) + "|" +
        std::to_string(std::filesystem::file_size(file, error));
    auto it = read.find(key);
    if (it == read.end()) {
        std::string ignored;
        // A failed parse is kept as null under this key, so a bad file is not parsed again until
        // its time or size changes.
        it = read.emplace(key, ControllerParser::parseFile(file, name, ignored)).first;
    }
    return it->second;
}

} // namespace engine
