// Whether the events of a controller can reach the components of an animated object. Checked
// when a scene or template file that carries the animator loads (a fault fails the load, like
// a button call to a missing method), and again when the animator binds its clips, for
// animators that code builds.
#pragma once

#include "engine/animation/AnimatorController.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Assets;
class Object;

/// What keeps `event` from reaching the components of `target`, or empty when nothing does:
/// some component must offer the method, and every one that does must take the event's
/// argument. `key` is set to the event's key at fault ("method", "int", "string", ...).
std::string eventProblem(const ClipEvent& event, const Object& target, std::string& key);

/// The first event of `controller` that cannot reach `target`'s components, or passes a sound
/// clip `assets` does not have, as one line:
/// "<file>: /clips/swing/events/2/method: no component of '/Door' has a method 'hitt'; its
/// methods are: hit, ...". Empty when every event can.
std::string firstUnreachableEvent(const AnimatorController& controller,
                                  const std::filesystem::path& file, const Object& target,
                                  const Assets& assets);

/// The controller file of `name` under `assets`, for the load check: read once per file
/// version and kept. Null when the file is missing or bad; nothing is logged (the animator's
/// own read reports that when it runs).
std::shared_ptr<const AnimatorController> controllerForCheck(const Assets& assets,
                                                             const std::string& name);

/// animations/<name>.json under the asset folder.
std::filesystem::path controllerFile(const Assets& assets, const std::string& name);

} // namespace engine
