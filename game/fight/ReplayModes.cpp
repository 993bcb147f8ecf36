/*
 * Translates the practice flag to a word for the replay and back: applying "practice" raises
 * `PracticeRoom::requested`, and any other word clears it, so a request left over does not
 * survive.
 */
#include "game/fight/ReplayModes.h"

#include "engine/runtime/Replay.h"
#include "game/fight/PracticeRoom.h"

namespace game {
namespace {

constexpr const char* kPractice = "practice";

} // namespace

std::string fightModeForReplay() {
    return PracticeRoom::requested ? kPractice : "";
}

void applyFightModeOfReplay(const std::string& mode) {
    PracticeRoom::requested = mode == kPractice;
}

void installReplayModes() {
    engine::replayModeHooks().read = fightModeForReplay;
    engine::replayModeHooks().apply = applyFightModeOfReplay;
}

} // namespace game
