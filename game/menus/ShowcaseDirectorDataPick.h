// What the showcase's files are: besides what its data names, it shows each fighter's portrait
// and special icon, found by the fighter's name as the art names them rather than listed. The
// pick adds those names to its data, so the plan of the scene's files holds them. Registered
// with the other game components (GameComponents.cpp).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Assets;
class Store;
} // namespace engine

namespace game {

class ShowcaseDirectorDataPick {
  public:
    /// The showcase's scene data with the portraits and special icons of its fighters added.
    static nlohmann::json pick(const nlohmann::json& data, const engine::Store& store,
                               const engine::Assets& assets);
};

} // namespace game
