// Which pictures a scene needs, found from its data, so that they are decoded (or, in a build
// that must download its files first, fetched) before the scene shows them.
//
// - `scenePictures(world)`: every picture field of every component of a loaded scene, split
//   into the objects shown at once and the hidden ones (a pause panel shows later).
// - `readScenePlan(assets, scene)`: the same from the scene's file alone, before it is built,
//   and the likely next loads: the scenes its "nextScenes" list names, likeliest first, then
//   any other scene its data names (where its buttons lead).
//
// Lists of pictures are left out of both (a plan keeps them apart): they hold choices (every
// fighter's portrait, every arena) of which a scene shows one or two, and decoding them all would
// cost more than it saves. What a scene picks while it runs (one of a list, a fighter made from a
// template, a picture an animation swaps in) is learnt instead: the render system remembers what
// each scene drew and prepares that too on the scene's next visit.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Assets;
class World;
struct Sprite;

struct ScenePictures {
    std::vector<const Sprite*> shown;  ///< on objects shown when the scene starts
    std::vector<const Sprite*> hidden; ///< on hidden objects only
};

/// The pictures named by the components of the world's objects, each once, in scene order.
ScenePictures scenePictures(const World& world);

struct ScenePlan {
    /// Pictures the scene's file names outside lists, each once, in file order.
    std::vector<const Sprite*> pictures;
    /// Of those, the ones not under an object the file writes hidden: what the scene shows
    /// when it starts.
    std::vector<const Sprite*> shown;
    /// Pictures in its lists of names (the choices it picks from), each once.
    std::vector<const Sprite*> choices;
    /// Other scenes the file names, each once: its "nextScenes" list in order (likeliest
    /// first), then those its components name (button targets, routes).
    std::vector<std::string> nextScenes;
};

/// Reads a scene's file without building it; empty if the scene is unknown or unreadable.
ScenePlan readScenePlan(const Assets& assets, const std::string& scene);

} // namespace engine
