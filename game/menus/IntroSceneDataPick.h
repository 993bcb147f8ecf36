// What the intro screen's files are: of its two pictures and two songs it shows and plays the
// ones of the stored campaign fighter (IntroScene::alternateFor, plainMusicFor). Registered
// with the other game components (GameComponents.cpp).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Assets;
class Store;
} // namespace engine

namespace game {

class IntroSceneDataPick {
  public:
    /// The intro screen's data with the picture and music it will not use left out.
    static nlohmann::json pick(const nlohmann::json& data, const engine::Store& store,
                               const engine::Assets& assets);
};

} // namespace game
