// The fight modes a replay must carry because no stored value says them: a practice fight is
// asked for by a class-wide flag the options screen raises for the next fight scene. A replay
// records the mode when its fight scene loads and raises the flag again before it plays.
#pragma once

#include <string>

namespace game {

/// The mode of the fight scene about to load: "practice", or empty for the stored modes.
std::string fightModeForReplay();
/// Asks the next fight scene for `mode` (an unknown mode is a fight of the stored mode).
void applyFightModeOfReplay(const std::string& mode);
/// Hands both to the engine's replays; once per process.
void installReplayModes();

} // namespace game
