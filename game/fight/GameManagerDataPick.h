// What the fight's files are cut to for the match controller: of its lists by roster index it
// uses the two fighters' templates and portraits, the player's special icon and the arena's
// picture, chosen from the store by the same rules as its set-up (MatchChoice). A campaign
// fight's end panel also shows the next opponent's portrait, for a win and for a loss.
// Registered with the other game components (GameComponents.cpp).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Assets;
class Store;
} // namespace engine

namespace game {

class GameManagerDataPick {
  public:
    /// The match controller's scene data with its choice lists cut to the picked entries.
    static nlohmann::json pick(const nlohmann::json& data, const engine::Store& store,
                               const engine::Assets& assets);
};

} // namespace game
