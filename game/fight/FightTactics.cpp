#include "game/fight/FightTactics.h"

#include "game/shell/PrefKeys.h"

#include <cstddef>

namespace game {
namespace {

/// Below these healths the sixth face of the die defends.
constexpr float kRangedLowHealth = 30.0f;
constexpr float kCloseLowHealth = 35.0f;
/// Ranged decisions that must pass before a roll may send the fighter in.
constexpr int kDecisionsBeforeClosingIn = 5;
/// A second roll at or below this succeeds: one chance in two.
constexpr int kSecondRollSuccess = 3;

/// An entry of the tables: a move, or a move that needs a condition met first.
enum class Entry {
    Nothing,
    Special,
    Block,
    BlockOnSecondRoll, ///< block if a fresh roll succeeds
    CloseInWhenDue,    ///< close in once enough ranged decisions have passed
    Punch,
    PunchOnSecondRoll, ///< punch if a fresh roll succeeds
    Kick,
};

enum class Restart { Always, Never, IfClosedIn };

/// One face of the die at range: the entry by level, with the special ready and without.
struct RangedFace {
    Entry ready[3];
    Entry notReady[3];
    Restart restart;
};

using E = Entry;

// Faces 1..5, then face 6 at health 30 or more, then face 6 below it: only the strongest level
// defends there, and the clock stays full, so the block lasts a single frame.
constexpr RangedFace kRangedFaces[] = {
    {{E::Special, E::Special, E::Special},
     {E::BlockOnSecondRoll, E::Block, E::Block},
     Restart::Always},
    {{E::Special, E::Special, E::Special},
     {E::BlockOnSecondRoll, E::Block, E::Block},
     Restart::Always},
    {{E::Nothing, E::Nothing, E::Special},
     {E::BlockOnSecondRoll, E::Block, E::Block},
     Restart::Always},
    {{E::Block, E::Nothing, E::Block}, {E::Block, E::Nothing, E::Block}, Restart::Always},
    {{E::Nothing, E::Nothing, E::Special},
     {E::CloseInWhenDue, E::CloseInWhenDue, E::CloseInWhenDue},
     Restart::Always},
    {{E::CloseInWhenDue, E::CloseInWhenDue, E::CloseInWhenDue},
     {E::CloseInWhenDue, E::CloseInWhenDue, E::CloseInWhenDue},
     Restart::IfClosedIn},
    {{E::Nothing, E::Nothing, E::Block}, {E::Nothing, E::Nothing, E::Block}, Restart::Never},
};
constexpr std::size_t kRangedLowHealthSix = 6;

// Faces 1..4, face 5 with the special ready and without, face 6 at health 35 or more and
// below it.
constexpr Entry kCloseFaces[][3] = {
    {E::Punch, E::Punch, E::Punch},
    {E::Kick, E::Kick, E::Kick},
    {E::PunchOnSecondRoll, E::Punch, E::Punch},
    {E::Nothing, E::Block, E::Block},
    {E::Special, E::Special, E::Special},
    {E::Nothing, E::Nothing, E::Block},
    {E::Kick, E::Kick, E::Kick},
    {E::Block, E::Block, E::Block},
};

bool validFace(int face) {
    return face >= 1 && face <= 6;
}

int campaignLevel(const std::string& fightNumber) {
    for (int i = 0; i < 9; ++i) {
        if (fightNumber == keys::kFightKeys[i].name) {
            return i / 3;
        }
    }
    return -1;
}

} // namespace

RangedDecision FightTactics::ranged(const TacticView& view, const Die& die) {
    RangedDecision decision;
    if (!FightTactics::decides(view.level)) {
        decision.restartClock = false;
        return decision;
    }
    const int face = die();
    if (!validFace(face)) {
        decision.restartClock = false;
        return decision;
    }
    std::size_t row = static_cast<std::size_t>(face - 1);
    if (face == 6 && view.health < kRangedLowHealth) {
        row = kRangedLowHealthSix;
    }
    const RangedFace& rule = kRangedFaces[row];
    const auto level = static_cast<std::size_t>(view.level);
    bool closedIn = false;
    switch (view.specialReady ? rule.ready[level] : rule.notReady[level]) {
    case E::Special:
        decision.move = TacticMove::Special;
        break;
    case E::Block:
        decision.move = TacticMove::Block;
        break;
    case E::BlockOnSecondRoll:
        if (die() <= kSecondRollSuccess) {
            decision.move = TacticMove::Block;
        }
        break;
    case E::CloseInWhenDue:
        if (view.decisionsSinceClosingIn >= kDecisionsBeforeClosingIn) {
            decision.move = TacticMove::CloseIn;
            closedIn = true;
        }
        break;
    default:
        break;
    }
    decision.restartClock =
        rule.restart == Restart::Always || (rule.restart == Restart::IfClosedIn && closedIn);
    return decision;
}

TacticMove FightTactics::closeRange(const TacticView& view, const Die& die) {
    if (!FightTactics::decides(view.level)) {
        return TacticMove::Nothing;
    }
    const int face = die();
    if (!validFace(face)) {
        return TacticMove::Nothing;
    }
    std::size_t row = static_cast<std::size_t>(face - 1);
    if (face == 5) {
        row = view.specialReady ? 4 : 5;
    } else if (face == 6) {
        row = view.health < kCloseLowHealth ? 7 : 6;
    }
    switch (kCloseFaces[row][static_cast<std::size_t>(view.level)]) {
    case E::Punch:
        return TacticMove::Punch;
    case E::PunchOnSecondRoll:
        return die() <= kSecondRollSuccess ? TacticMove::Punch : TacticMove::Nothing;
    case E::Kick:
        return TacticMove::Kick;
    case E::Block:
        return TacticMove::Block;
    case E::Special:
        return TacticMove::Special;
    default:
        return TacticMove::Nothing;
    }
}

bool FightTactics::decides(int level) {
    return level >= 0 && level <= 2;
}

int FightTactics::rangedLevel(const std::string& mode, const std::string& fightNumber) {
    return mode == keys::kArcade ? campaignLevel(fightNumber) : 2;
}

int FightTactics::closeRangeLevel(const std::string& mode, const std::string& fightNumber) {
    return mode == keys::kArcade ? campaignLevel(fightNumber) : 1;
}

} // namespace game
