// The last few replays, kept as files in one folder of the data folder: "replay-1.bbreplay" is
// the newest; keeping a new one moves the others down and lets the oldest go.
#pragma once

#include "engine/runtime/Replay.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class ReplayShelf {
  public:
    ReplayShelf(std::filesystem::path folder, std::size_t kept)
        : folder_(std::move(folder)), kept_(kept) {}

    /// Keeps `replay` as the newest; false with a reason (the older ones are then as before).
    bool keep(const Replay& replay, std::string& error);
    /// The file of the n-th newest (1 is the newest), whether or not it exists.
    std::filesystem::path file(std::size_t n) const;
    std::size_t kept() const { return kept_; }

  private:
    std::filesystem::path folder_;
    std::size_t kept_;
};

/// Reads a replay file; false with a reason led by the file's name.
bool readReplayFile(const std::filesystem::path& file, const std::string& rules, Replay& out,
                    std::string& error);
/// Writes a replay file; false with a reason.
bool writeReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& error);

} // namespace engine
