// What the fight's files are cut to for the voice bank: of its lines by roster index it speaks
// only the two fighters' (MatchChoice::voiceIndex, as the bank itself). Registered with the
// other game components (GameComponents.cpp).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Assets;
class Store;
} // namespace engine

namespace game {

class CharacterSoundsDataPick {
  public:
    /// The voice bank's scene data with its lists of lines cut to the two fighters'.
    static nlohmann::json pick(const nlohmann::json& data, const engine::Store& store,
                               const engine::Assets& assets);
};

} // namespace game
