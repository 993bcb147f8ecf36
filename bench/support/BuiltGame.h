// A quiet headless engine on the build's generated assets with the game's components
// registered: what the game's benchmarks measure on.
#pragma once

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Modules.h"
#include "game/GameComponents.h"
#include "game/shell/BindingDefaults.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bench_support {

inline std::unique_ptr<engine::Engine> makeBuiltGame(std::uint64_t seed = 1) {
    engine::setLogLevel(engine::LogLevel::Error);
    game::registerGameComponents();
    // As the game does when it starts.
    std::string error;
    game::BindingDefaults::install(BB_TEST_ASSET_DIR, error);
    engine::EngineConfig config;
    config.assetDir = BB_TEST_ASSET_DIR;
    config.headless = true;
    config.seed = seed;
    auto e = std::make_unique<engine::Engine>(config);
    engine::installEngineSystems(*e);
    return e;
}

} // namespace bench_support
