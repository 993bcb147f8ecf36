// The campaign's ladder: nine fights against the other party, in a fixed order. The campaign
// map shows it and the fight picks its next opponent from it, so it lives where both reach it.
#pragma once

#include <cstddef>

namespace game {

class CampaignLadder {
  public:
    static constexpr std::size_t kFights = 9;
    /// The opponents' roster indices along the ladder, by the player's party: a
    /// "Democratic" player meets "Republican" fighters and the other way round.
    static constexpr int kDemocraticOpponents[kFights] = {11, 16, 12, 13, 9, 15, 17, 14, 10};
    static constexpr int kRepublicanOpponents[kFights] = {6, 0, 8, 7, 2, 3, 4, 1, 5};
};

} // namespace game
