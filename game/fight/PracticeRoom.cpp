/*
 * Runs a practice fight from the stored options. start() reads them once; each update() then sets
 * the dummy's behaviour, refills both fighters' health and rewrites the counter text if it
 * changed. Between updates, onHit() resets the struck fighter's refill clock and counts the blows
 * on the dummy. The fighters are reached through HealthManager's links and checked for null at
 * each use.
 */
#include "game/fight/PracticeRoom.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Text.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/HealthManager.h"
#include "game/fight/HitEvents.h"
#include "game/shell/PrefKeys.h"

#include <cmath>
#include <string>

namespace game {

bool PracticeRoom::requested = false;

namespace {

constexpr float kFullHealth = 100.0f;
// One per value of `Dummy`: storedChoice() accepts 0 to 3, so a new behaviour needs this raised as
// well as a case in dummyText() and dressDummy().
constexpr int kDummies = 4;
constexpr int kLevels = 3;
constexpr int kFightsPerLevel = 3;

const char* dummyText(int dummy) {
    switch (dummy) {
    case PracticeRoom::Blocks:
        return "DUMMY BLOCKS";
    case PracticeRoom::Walks:
        return "DUMMY WALKS";
    case PracticeRoom::Fights:
        return "DUMMY FIGHTS";
    default:
        return "DUMMY STANDS";
    }
}

// Rounds to tenths first and then splits, so a carry reaches the whole part: 12.54 gives 125 and
// "12.5", 7.96 gives 80 and "8". Expects a value of zero or more.
std::string wholeOrTenths(float value) {
    const long long tenths = std::llround(static_cast<double>(value) * 10.0);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += '.';
        text += static_cast<char>('0' + tenths % 10);
    }
    return text;
}

/// The stored option inside [0, count), or 0 with one log line.
int storedChoice(const engine::Store& store, const IntKey& key, int count) {
    const int value = prefs::get(store, key);
    if (value >= 0 && value < count) {
        return value;
    }
    engine::logWarning(std::string("Practice: stored ") + key.name + " " + std::to_string(value) +
                       " is no choice; taking the first");
    return 0;
}

} // namespace

// The options are taken only here, so a change in the store has no effect on a room already
// started.
void PracticeRoom::start() {
    HitEvents::listen(*this, *this);
    const engine::Store& store = engine().store();
    dummy_ = storedChoice(store, keys::kPracticeDummy, kDummies);
    level_ = storedChoice(store, keys::kPracticeLevel, kLevels);
    specialAtOnce_ = prefs::get(store, keys::kPracticeSpecialAtOnce) == 1;
    if (engine::Text* label = dummyLabel.get()) {
        label->text = dummyText(dummy_);
    }
}

void PracticeRoom::dressDummy() {
    CharacterMovement* dummy = HealthManager::Ai.get();
    if (!dummy) {
        return;
    }
    // Set every frame: the fighter's own start-up reads the stored mode when it runs.
    switch (dummy_) {
    case Blocks:
        dummy->computerMoves = CharacterMovement::ComputerMoves::Block;
        break;
    case Walks:
        dummy->computerMoves = CharacterMovement::ComputerMoves::Walk;
        break;
    case Fights:
        dummy->computerMoves = CharacterMovement::ComputerMoves::Decide;
        break;
    default:
        dummy->computerMoves = CharacterMovement::ComputerMoves::Stand;
        break;
    }
    // The computer's own decisions as in the first campaign fight of the chosen level (the
    // campaign rises a level every three fights).
    dummy->normalOrArcade = keys::kArcade;
    // Levels 0, 1 and 2 pick entries 0, 3 and 6 of the fight keys; storedChoice() has already kept
    // `level_` in that range.
    dummy->fightNumber = keys::kFightKeys[level_ * kFightsPerLevel].name;
    dummy->fightNumberHeld = true;
}

// `sinceHit` keeps growing until onHit() sets it back to zero. With the default settings, health
// of 35 waits until a full second has passed since the last blow, while health of 15 is filled on
// the next update.
void PracticeRoom::refill(float& health, float& sinceHit) const {
    sinceHit += engine().time().deltaTime;
    if (health < kFullHealth && (sinceHit >= refillAfter || health <= refillBelow)) {
        health = kFullHealth;
    }
}

void PracticeRoom::update() {
    dressDummy();
    CharacterMovement* player = HealthManager::Player.get();
    CharacterMovement* dummy = HealthManager::Ai.get();
    if (player) {
        refill(player->health, playerSinceHit_);
        if (specialAtOnce_) {
            // Set again on each update, so a special that has been used is ready by the next one.
            player->specialready = true;
        }
    }
    if (dummy) {
        refill(dummy->health, dummySinceHit_);
    }
    showCounts();
}

void PracticeRoom::onHit(const HitEvent& hit) {
    CharacterMovement* player = HealthManager::Player.get();
    CharacterMovement* dummy = HealthManager::Ai.get();
    // `hit.fighter` is the one struck. The null test keeps an event without a fighter from
    // matching a missing player; the dummy's test below does the same.
    if (hit.fighter == player && player) {
        playerSinceHit_ = 0.0f;
        return;
    }
    if (hit.fighter != dummy || !dummy) {
        return;
    }
    dummySinceHit_ = 0.0f;
    // A blocked blow raises only its own count; its damage stays out of the total.
    if (hit.blocked) {
        ++blocked_;
    } else {
        ++landed_;
        damage_ += hit.damage;
    }
    if (engine::Text* label = lastBlow.get()) {
        label->text = hit.blocked ? std::string("BLOCKED") : "-" + wholeOrTenths(hit.damage);
    }
    countsChanged_ = true;
}

void PracticeRoom::showCounts() {
    // The flag starts true, so the first update writes the zero counts; after that the text is
    // rebuilt only when a blow on the dummy was counted.
    if (!countsChanged_) {
        return;
    }
    countsChanged_ = false;
    if (engine::Text* label = counts.get()) {
        label->text = "HITS " + std::to_string(landed_) + "   BLOCKED " + std::to_string(blocked_) +
                      "   DAMAGE " + wholeOrTenths(damage_);
    }
}

void PracticeRoom::reflect(engine::TypeBuilder<PracticeRoom> t) {
    t.field("counts", &PracticeRoom::counts)
        .field("lastBlow", &PracticeRoom::lastBlow)
        .field("dummyLabel", &PracticeRoom::dummyLabel)
        .field("refillAfter", &PracticeRoom::refillAfter)
        .field("refillBelow", &PracticeRoom::refillBelow);
}

} // namespace game
