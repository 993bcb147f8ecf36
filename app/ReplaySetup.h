// The replays of a run: every fight recorded and the last few kept in the data folder, or,
// with --replay, one file played instead of the game's start.
#pragma once

#include "engine/runtime/ReplayPlayer.h"
#include "engine/runtime/ReplayRecorder.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// What assets/data/replays.json asks for.
struct ReplaySettings {
    std::vector<std::string> scenes;
    std::size_t kept = 0;
};

/// Reads the settings; no scenes (nothing recorded), with one logged line, when the file is
/// missing or wrong.
ReplaySettings readReplaySettings(const std::filesystem::path& assets);

/// The folder of the data folder the replays are kept in.
std::filesystem::path replayFolder(const std::filesystem::path& dataDir);

/// A recorder that keeps each finished fight on the shelf in `dataDir`.
std::unique_ptr<engine::ReplayRecorder> makeRecorder(const ReplaySettings& settings,
                                                     const std::filesystem::path& dataDir,
                                                     const std::string& rules);
