// The computer opponent: it picks a band by the gap to the player (walk in, act at range,
// fight at close range) and decides on two fixed clocks with a die whose outcomes depend on a
// difficulty level. The outcomes are written as tables, one row per roll, one column per level,
// so that a change to the balance is a change to data.
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/GameManager.h"
#include "game/shell/PrefKeys.h"

#include <cstddef>
#include <string>

namespace game {
namespace {

/// From this gap on the computer walks in at its template speed.
constexpr float kWalkInGap = 15.0f;
/// Below this gap it fights at close range.
constexpr float kCloseRangeGap = 3.9f;
/// Walking speed while closing in from range.
constexpr float kCloseInSpeed = 3.0f;
/// Ranged decisions that must pass before a roll may make the computer close in.
constexpr int kDecisionsBeforeClosingIn = 5;
/// Below these healths the sixth face of the die defends.
constexpr float kRangedLowHealth = 30.0f;
constexpr float kCloseLowHealth = 35.0f;
/// A second roll at or below this succeeds (one chance in two).
constexpr int kSecondRollSuccess = 3;

// The die: 1..6, the upper bound excluded as the engine's range has it.
constexpr int kDieMin = 1;
constexpr int kDieEnd = 7;

enum class Act {
    Nothing,
    Launch,            ///< the special attack
    Block,             ///< raise the block
    BlockOnSecondRoll, ///< block if a fresh roll is 3 or less
    CloseInWhenDue,    ///< close in once `aitrigger` has reached 5
    Punch,
    PunchOnSecondRoll, ///< punch if a fresh roll is 3 or less
    Kick,
};

enum class ClockReset { Always, Never, IfClosedIn };

struct RangedRow {
    Act ready[3];    ///< by level, with the special attack ready
    Act notReady[3]; ///< by level, without it
    ClockReset reset;
};

// Ranged decisions. Rows 0..4 are rolls 1..5; row 5 is a roll of 6 at health 30 or more,
// row 6 a roll of 6 below that, where only level 2 defends and the clock is left full so the
// next frame decides again.
constexpr RangedRow kRanged[] = {
    {{Act::Launch, Act::Launch, Act::Launch},
     {Act::BlockOnSecondRoll, Act::Block, Act::Block},
     ClockReset::Always},
    {{Act::Launch, Act::Launch, Act::Launch},
     {Act::BlockOnSecondRoll, Act::Block, Act::Block},
     ClockReset::Always},
    {{Act::Nothing, Act::Nothing, Act::Launch},
     {Act::BlockOnSecondRoll, Act::Block, Act::Block},
     ClockReset::Always},
    {{Act::Block, Act::Nothing, Act::Block},
     {Act::Block, Act::Nothing, Act::Block},
     ClockReset::Always},
    {{Act::Nothing, Act::Nothing, Act::Launch},
     {Act::CloseInWhenDue, Act::CloseInWhenDue, Act::CloseInWhenDue},
     ClockReset::Always},
    {{Act::CloseInWhenDue, Act::CloseInWhenDue, Act::CloseInWhenDue},
     {Act::CloseInWhenDue, Act::CloseInWhenDue, Act::CloseInWhenDue},
     ClockReset::IfClosedIn},
    {{Act::Nothing, Act::Nothing, Act::Block},
     {Act::Nothing, Act::Nothing, Act::Block},
     ClockReset::Never},
};

// Close-range decisions, by level. Rows 0..3 are rolls 1..4; then a roll of 5 with the
// special ready and without it, then a roll of 6 at health 35 or more and below it.
constexpr Act kClose[][3] = {
    {Act::Punch, Act::Punch, Act::Punch},
    {Act::Kick, Act::Kick, Act::Kick},
    {Act::PunchOnSecondRoll, Act::Punch, Act::Punch},
    {Act::Nothing, Act::Block, Act::Block},
    {Act::Launch, Act::Launch, Act::Launch},
    {Act::Nothing, Act::Nothing, Act::Block},
    {Act::Kick, Act::Kick, Act::Kick},
    {Act::Block, Act::Block, Act::Block},
};

/// The campaign's difficulty: it rises every three fights. -1 for an unknown fight.
int campaignLevel(const std::string& fight) {
    for (int i = 0; i < 9; ++i) {
        if (fight == keys::kFightKeys[i]) {
            return i / 3;
        }
    }
    return -1;
}

bool validLevel(int level) {
    return level >= 0 && level <= 2;
}

} // namespace

int CharacterMovement::rollDie(int minInclusive, int maxExclusive) {
    return roll ? roll(minInclusive, maxExclusive)
                : engine().random().range(minInclusive, maxExclusive);
}

int CharacterMovement::rangedLevel() const {
    // The free fight throws like the campaign's last three fights.
    return normalOrArcade == keys::kArcade ? campaignLevel(fightNumber) : 2;
}

int CharacterMovement::closeRangeLevel() const {
    // ... and fights up close like its middle three.
    return normalOrArcade == keys::kArcade ? campaignLevel(fightNumber) : 1;
}

void CharacterMovement::AiMovement() {
    if (!enemyCM || !OnGround || GameManager::gameEnd) {
        return;
    }
    engine::Object* theirs = enemyCM->positionCheck.get();
    if (!theirs || !positionCheck) {
        return;
    }
    // The computer normally stands on the right, so this is the gap; if it has ended up on
    // the player's left the gap is negative and counts as close range.
    const float d = positionCheck->worldPosition().x - theirs->worldPosition().x;
    if (d >= kWalkInGap) {
        block = false;
        if (!wepattack) {
            setVelocity({-speed, 0.0f});
        }
    } else if (d >= kCloseRangeGap) {
        AiThrow();
    } else {
        if (!wepattack) {
            setVelocity({0.0f, 0.0f});
        }
        AiFistOrLegAttack();
    }
}

void CharacterMovement::AiThrow() {
    AiStarttime += engine().time().deltaTime;
    if (AiStarttime < AiAttackTime) {
        return;
    }
    if (aitrigger <= 4) {
        setVelocity({0.0f, 0.0f});
    }
    aitrigger += 1;
    block = false;
    if (!wepattack) {
        setVelocity({0.0f, 0.0f});
    }
    const int level = rangedLevel();
    if (!validLevel(level)) {
        return;
    }
    aiThrowDifficulty(level);
}

void CharacterMovement::aiThrowDifficulty(int difficulty) {
    if (!validLevel(difficulty)) {
        return;
    }
    const int r = rollDie(kDieMin, kDieEnd);
    if (r < kDieMin || r >= kDieEnd) {
        return;
    }
    std::size_t row = static_cast<std::size_t>(r - 1);
    if (r == 6 && health < kRangedLowHealth) {
        row = 6;
    }
    const RangedRow& rule = kRanged[row];
    const std::size_t level = static_cast<std::size_t>(difficulty);
    const Act act = specialready ? rule.ready[level] : rule.notReady[level];

    bool closedIn = false;
    switch (act) {
    case Act::Launch:
        launchSpecialAttack();
        break;
    case Act::Block:
        block = true;
        break;
    case Act::BlockOnSecondRoll:
        if (rollDie(kDieMin, kDieEnd) <= kSecondRollSuccess) {
            block = true;
        }
        break;
    case Act::CloseInWhenDue:
        if (aitrigger >= kDecisionsBeforeClosingIn) {
            closeIn();
            closedIn = true;
        }
        break;
    default:
        break;
    }
    if (rule.reset == ClockReset::Always || (rule.reset == ClockReset::IfClosedIn && closedIn)) {
        AiStarttime = 0.0f;
    }
}

void CharacterMovement::closeIn() {
    // The velocity stays until the next ranged decision stops it, or a band change does.
    if (!wepattack) {
        setVelocity({-kCloseInSpeed, 0.0f});
        aitrigger = 0;
    }
}

void CharacterMovement::AiFistOrLegAttack() {
    // Read afresh every time, so the ranged level follows it too.
    fightNumber = engine().store().getString(keys::kFightNumber);
    AiStartFistOrLeg += engine().time().deltaTime;
    if (AiStartFistOrLeg < AiAttackFistOrLegTime) {
        return;
    }
    block = false;
    const int level = closeRangeLevel();
    if (!validLevel(level)) {
        return;
    }
    aiLegOrFistDifficulty(level);
}

void CharacterMovement::aiLegOrFistDifficulty(int difficulty) {
    if (!validLevel(difficulty)) {
        return;
    }
    const int r = rollDie(kDieMin, kDieEnd);
    std::size_t row = 0;
    if (r >= 1 && r <= 4) {
        row = static_cast<std::size_t>(r - 1);
    } else if (r == 5) {
        row = specialready ? 4 : 5;
    } else if (r == 6) {
        row = health < kCloseLowHealth ? 7 : 6;
    } else {
        AiStartFistOrLeg = 0.0f;
        return;
    }
    switch (kClose[row][static_cast<std::size_t>(difficulty)]) {
    case Act::Punch:
        attackfist = true;
        break;
    case Act::PunchOnSecondRoll:
        if (rollDie(kDieMin, kDieEnd) <= kSecondRollSuccess) {
            attackfist = true;
        }
        break;
    case Act::Kick:
        legattack = true;
        break;
    case Act::Block:
        block = true;
        break;
    case Act::Launch:
        launchSpecialAttack();
        break;
    default:
        break;
    }
    AiStartFistOrLeg = 0.0f;
}

} // namespace game
