// The roster the build ships (the built asset folder's data/roster.json), for tests that walk
// every fighter: their counts and last indices come from it, so a fighter added by the
// documented steps is tested without editing a test.
#pragma once

#include "engine/core/Assets.h"
#include "game/shell/Roster.h"
#include "support/TestEngine.h"

namespace testing_support {

inline const game::Roster& shippedRoster() {
    static const engine::Assets assets(builtAssets());
    return game::Roster::of(assets);
}

} // namespace testing_support
