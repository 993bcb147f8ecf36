// What the campaign map's files are: it shows the stored party's emblem, ladder of opponents'
// portraits, campaign screens and completion picture, and the stored fighter's portrait; the
// other party's are left out. Registered with the other game components (GameComponents.cpp).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Assets;
class Store;
} // namespace engine

namespace game {

class ArcadeManagerDataPick {
  public:
    /// The map's data with its lists cut to the stored party's and fighter's entries.
    static nlohmann::json pick(const nlohmann::json& data, const engine::Store& store,
                               const engine::Assets& assets);
};

} // namespace game
