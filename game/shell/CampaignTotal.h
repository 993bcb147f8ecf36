// The campaign's total time as the campaign map counts and writes it: the stored times of the
// fights won in ladder order, up to the first one not yet won, shown as hours, minutes and
// whole seconds ("00:14:33"). The fight's end panel shows its new total the same way, so the
// player reads one figure in one form on both screens; the fight clock keeps its own form.
#pragma once

#include <string>

namespace engine {
class Store;
} // namespace engine

namespace game {

class CampaignTotal {
  public:
    /// The sum of the stored fight times from "FightOne" on, stopping at the first fight not
    /// won (no time, or 0 or less).
    static float wonSeconds(const engine::Store& store);
    /// "hh:mm:ss" with whole seconds cut, not rounded (59.9 → "00:00:59"); a value that is
    /// not a number shows as zero, one no whole number of seconds can hold as the largest.
    static std::string text(float seconds);
};

} // namespace game
