// The computer opponent: it picks a band by the gap to the player (walk in, act at range,
// fight at close range) and decides on two fixed clocks with a die whose outcomes depend on a
// difficulty level. The outcomes are the fight's dice tables (FightTactics), which the autoplay
// bot reads too.
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/FightTactics.h"
#include "game/fight/GameManager.h"
#include "game/shell/PrefKeys.h"

#include <string>

namespace game {
namespace {

/// Walking speed while closing in from range.
constexpr float kCloseInSpeed = 3.0f;

/// The walking dummy turns about after this many seconds each way.
constexpr float kDummyWalkTurn = 1.5f;

// The die: 1..6, the upper bound excluded as the engine's range has it.
constexpr int kDieMin = 1;
constexpr int kDieEnd = 7;

} // namespace

int CharacterMovement::rollDie(int minInclusive, int maxExclusive) {
    return roll ? roll(minInclusive, maxExclusive)
                : engine().random().range(minInclusive, maxExclusive);
}

int CharacterMovement::rangedLevel() const {
    return FightTactics::rangedLevel(normalOrArcade, fightNumber);
}

int CharacterMovement::closeRangeLevel() const {
    return FightTactics::closeRangeLevel(normalOrArcade, fightNumber);
}

TacticView CharacterMovement::tacticView(int level) const {
    TacticView view;
    view.level = level;
    view.specialReady = specialready;
    view.health = health;
    view.decisionsSinceClosingIn = aitrigger;
    return view;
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
    if (d >= FightTactics::kWalkInGap) {
        block = false;
        if (!wepattack) {
            setVelocity({-speed, 0.0f});
        }
    } else if (d >= FightTactics::kCloseRangeGap) {
        AiThrow();
    } else {
        if (!wepattack) {
            setVelocity({0.0f, 0.0f});
        }
        AiFistOrLegAttack();
    }
}

void CharacterMovement::dummyMovement() {
    if (!OnGround || GameManager::gameEnd || wepattack) {
        return; // a weapon hit's knock-back runs its course
    }
    switch (computerMoves) {
    case ComputerMoves::Block:
        block = true;
        setVelocity({0.0f, 0.0f});
        break;
    case ComputerMoves::Walk: {
        block = false;
        // Away from its start first (to the right), then back, so it stays near the player.
        dummyWalkClock += engine().time().deltaTime;
        const bool back = static_cast<int>(dummyWalkClock / kDummyWalkTurn) % 2 == 1;
        setVelocity({back ? -speed : speed, 0.0f});
        break;
    }
    default:
        block = false;
        setVelocity({0.0f, 0.0f});
        break;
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
    if (!FightTactics::decides(level)) {
        return;
    }
    aiThrowDifficulty(level);
}

void CharacterMovement::aiThrowDifficulty(int difficulty) {
    const RangedDecision decision =
        FightTactics::ranged(tacticView(difficulty), [this] { return rollDie(kDieMin, kDieEnd); });
    switch (decision.move) {
    case TacticMove::Special:
        launchSpecialAttack();
        break;
    case TacticMove::Block:
        block = true;
        break;
    case TacticMove::CloseIn:
        closeIn();
        break;
    default:
        break;
    }
    if (decision.restartClock) {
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
    if (!fightNumberHeld) {
        fightNumber = prefs::get(engine().store(), keys::kFightNumber);
    }
    AiStartFistOrLeg += engine().time().deltaTime;
    if (AiStartFistOrLeg < AiAttackFistOrLegTime) {
        return;
    }
    block = false;
    const int level = closeRangeLevel();
    if (!FightTactics::decides(level)) {
        return;
    }
    aiLegOrFistDifficulty(level);
}

void CharacterMovement::aiLegOrFistDifficulty(int difficulty) {
    if (!FightTactics::decides(difficulty)) {
        return;
    }
    switch (FightTactics::closeRange(tacticView(difficulty),
                                     [this] { return rollDie(kDieMin, kDieEnd); })) {
    case TacticMove::Punch:
        attackfist = true;
        break;
    case TacticMove::Kick:
        legattack = true;
        break;
    case TacticMove::Block:
        block = true;
        break;
    case TacticMove::Special:
        launchSpecialAttack();
        break;
    default:
        break;
    }
    AiStartFistOrLeg = 0.0f;
}

} // namespace game
