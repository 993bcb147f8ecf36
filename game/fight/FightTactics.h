// The fight's dice tables: bands, clocks and odds by difficulty level. The computer opponent
// decides with them, and so does the autoplay bot on the player's side, so a change to the
// balance is a change here and reaches both.
//
// The functions are pure: the caller says what its fighter can see (the special button lit,
// the health bar's fill, how many ranged decisions have passed since it last closed in) and
// hands in the die, so the odds can be counted and a rigged die can walk every row.
#pragma once

#include <functional>
#include <string>

namespace game {

/// What one decision asks of the fighter.
enum class TacticMove {
    Nothing,
    Special, ///< launch the special attack
    Block,   ///< raise the block until the next decision
    Punch,
    Kick,
    CloseIn, ///< walk towards the opponent until the next ranged decision
};

/// What the deciding side knows at the moment of a decision.
struct TacticView {
    int level = 0;             ///< difficulty 0..2 of this kind of decision
    bool specialReady = false; ///< the special attack can be launched
    float health = 100.0f;     ///< 0..100
    /// Ranged decisions since the last closing in, this one included.
    int decisionsSinceClosingIn = 0;
};

/// A ranged decision and whether it restarts the ranged clock; when it does not, the next
/// frame decides again.
struct RangedDecision {
    TacticMove move = TacticMove::Nothing;
    bool restartClock = true;
};

class FightTactics {
  public:
    /// One roll of the die: 1..6, each equally likely.
    using Die = std::function<int()>;

    /// From this gap on the fighter walks towards the opponent.
    static constexpr float kWalkInGap = 15.0f;
    /// Below this gap it fights at close range; in between it acts at range.
    static constexpr float kCloseRangeGap = 3.9f;
    /// The decision clocks' periods; both start full, so the first decision comes at once.
    static constexpr float kRangedPeriod = 2.1f;
    static constexpr float kCloseRangePeriod = 0.53f;

    /// The ranged decision at `view.level`; any other level decides nothing.
    static RangedDecision ranged(const TacticView& view, const Die& die);
    /// The close-range decision at `view.level`; any other level decides nothing.
    static TacticMove closeRange(const TacticView& view, const Die& die);

    /// Whether a level takes decisions at all (0..2); an unknown campaign fight gives -1.
    static bool decides(int level);
    /// The difficulty of ranged decisions for a stored mode and campaign fight: the campaign
    /// rises a level every three fights, the free fight throws as its last three. -1 for a
    /// campaign fight that is no fight key (no decisions at all).
    static int rangedLevel(const std::string& mode, const std::string& fightNumber);
    /// The same for close-range decisions; the free fight fights as the middle three.
    static int closeRangeLevel(const std::string& mode, const std::string& fightNumber);
};

} // namespace game
