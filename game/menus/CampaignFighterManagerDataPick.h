// What the campaign's fighter choice's files are: it shows the stored party's fighters only
// (their buttons' portraits, previews and description cards); the other party's are left out.
// Registered with the other game components (GameComponents.cpp).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Assets;
class Store;
} // namespace engine

namespace game {

class CampaignFighterManagerDataPick {
  public:
    /// The fighter choice's data with the other party's lists of pictures emptied.
    static nlohmann::json pick(const nlohmann::json& data, const engine::Store& store,
                               const engine::Assets& assets);
};

} // namespace game
