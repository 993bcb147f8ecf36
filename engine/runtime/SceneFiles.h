// Which picture and clip files a scene needs, found from its data before it is built, so that a
// build that downloads its files while it runs can fetch them before the scene loads, and the
// web build can choose what goes into the first download.
//
// Every string in a component's data that names a picture or clip of the library counts,
// lists included. Templates the data links ("@Name", an object's "template", a template's
// "base") are followed once each with what they link in turn, and so are the animation
// controllers Animators name: their clips swap pictures and name the clips their sound events
// play.
//
// Lists are often choices: a fight holds every fighter's portrait and shows two. A component
// type whose lists are picked from by stored values registers a data pick, which cuts its data
// to the entries that will show with the store as it stands; then only those count. With the
// sound switched off (the game says how it tells, `setSceneClipsHeard`) no clip counts.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Assets;
class Engine;
class Store;

/// Takes a component's data as the scene file holds it and returns it with its choice lists
/// cut to the entries the component will use with `store`'s values (other fields as they are).
using ComponentDataPick = std::function<nlohmann::json(const nlohmann::json& data,
                                                       const Store& store, const Assets& assets)>;

/// Registers the pick of a component type (by the name scene data uses); a second one for the
/// same type replaces the first.
void registerComponentDataPick(const std::string& type, ComponentDataPick pick);

/// Says whether the game plays any clip with `store`'s values. A game whose sound is switched
/// off plays none, and its scenes' plans then hold no clip, so a build that downloads its files
/// while it runs fetches none. Every clip counts where none is set.
using ClipsHeard = std::function<bool(const Store& store)>;

/// Sets the rule for every plan from now on (an empty one: every clip counts).
void setSceneClipsHeard(ClipsHeard heard);

/// The picture and clip files the scene needs with `store`'s values, relative to the asset
/// folder, each once, sorted. Empty for an unknown or unreadable scene.
std::vector<std::filesystem::path> sceneFiles(const Assets& assets, const Store& store,
                                              const std::string& scene);
/// The same with the engine's library and store.
std::vector<std::filesystem::path> sceneFiles(Engine& engine, const std::string& scene);

/// The likely next loads, each once: the scenes the scene's "nextScenes" list names, likeliest
/// first, then any other scene its data names (where its buttons lead).
std::vector<std::string> nextScenes(Engine& engine, const std::string& scene);

} // namespace engine
