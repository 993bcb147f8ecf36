// The real fight scene on the built assets with the autoplay bot on the player's side, as the
// fight benchmarks run it: fighter 4 against fighter 12 in arena 7, sound off, no tutorial.
#pragma once

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/fight/AutoplayBot.h"
#include "game/fight/CharacterSounds.h"
#include "game/shell/PrefKeys.h"
#include "support/BuiltGame.h"

#include <cstdint>
#include <memory>

namespace bench_support {

/// The choices the fight benchmarks play: fighter 4 against fighter 12 in arena 7, a free
/// fight, sound off, no tutorial, the autoplay bot on the player's side.
inline void storeFightChoices(engine::Store& store) {
    game::AutoplayBot::enabled = true;
    game::AutoplayBot::keepPlaying = false;
    namespace keys = game::keys;
    store.setString(keys::kSound.name, keys::kOff);
    store.setInt(keys::kTutorial.name, 1);
    store.setString(keys::kArcadeOrNormal.name, keys::kNormal);
    store.setInt(keys::kFighterChoose.name, 4);
    store.setInt(keys::kFighterOponent.name, 12);
    store.setInt(keys::kBackground.name, 7);
}

inline std::unique_ptr<engine::Engine> makeFightGame(std::uint64_t seed) {
    auto e = makeBuiltGame(seed);
    storeFightChoices(e->store());
    return e;
}

/// Loads the fight scene and runs it until the fight has begun; false if it does not load.
inline bool startFight(engine::Engine& e) {
    if (!e.loadSceneNow("GameScene")) {
        return false;
    }
    for (int i = 0; i < 600 && !game::CharacterSounds::gamestarts; ++i) {
        e.runFrame();
    }
    return game::CharacterSounds::gamestarts;
}

} // namespace bench_support
