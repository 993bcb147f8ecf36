// A headless engine for tests: in-memory store, every module's system installed, and the
// build's asset folder (or none). Scenes can be loaded from text.
#pragma once

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Modules.h"
#include "engine/storage/Store.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testing_support {

/// The asset folder the build writes (scenes, templates, generated art and sound).
inline std::filesystem::path builtAssets() {
    return BB_TEST_ASSET_DIR;
}

inline std::unique_ptr<engine::Engine> makeEngine(std::filesystem::path assets = {},
                                                  std::uint64_t seed = 1) {
    engine::EngineConfig config;
    config.assetDir = std::move(assets);
    config.headless = true;
    config.seed = seed;
    auto e = std::make_unique<engine::Engine>(config);
    engine::installEngineSystems(*e);
    return e;
}

/// Loads a scene from JSON text and fails the test on a data error.
inline void loadScene(engine::Engine& e, const std::string& json,
                      const std::string& label = "test") {
    std::string error;
    ASSERT_TRUE(e.loadSceneText(json, label, &error)) << error;
}

} // namespace testing_support
