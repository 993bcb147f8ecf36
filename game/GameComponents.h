// Registers the game's component types with the engine's registry.
#pragma once

namespace game {

/// Registers every game component once per process.
void registerGameComponents();

} // namespace game
