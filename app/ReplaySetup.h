// The replays of a run: every fight recorded and the last few kept in the data folder, or,
// with --replay, one file played instead of the game's start.
#pragma once

#include "engine/runtime/ReplayDesk.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// What assets/data/replays.json asks for.
struct ReplaySettings {
    std::vector<std::string> scenes;
    std::size_t kept = 0;
    /// Where a replay opened from outside the fight goes back to.
    std::string backScene;
};

/// Reads the settings; no scenes (nothing recorded), with one logged line, when the file is
/// missing or wrong.
ReplaySettings readReplaySettings(const std::filesystem::path& assets);

/// The folder of the data folder the replays are kept in.
std::filesystem::path replayFolder(const std::filesystem::path& dataDir);

/// The run's replay desk: it records the settings' scenes (none when `record` is false) and
/// keeps each finished fight on the shelf in `dataDir`.
std::shared_ptr<engine::ReplayDesk> installReplayDesk(engine::Engine& engine,
                                                      const ReplaySettings& settings,
                                                      const std::filesystem::path& dataDir,
                                                      const std::string& rules, bool record);
