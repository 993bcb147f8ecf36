// The last few replays, kept as files in one folder of the data folder: "replay-1.bbreplay" is
// the newest; keeping a new one moves the others down and lets the oldest go. A replay the
// player saves is copied under a name of its own into the folder's "saved" folder, where the
// shelf never lets one go and where a file from elsewhere can be put to be opened.
#pragma once

#include "engine/runtime/Replay.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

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
    const std::filesystem::path& folder() const { return folder_; }

    /// Saves `replay` as "<name>.bbreplay" in the saved folder, `name` cut to letters,
    /// digits, spaces, dots and dashes (an existing file of that name is not replaced: a
    /// number is added); the file written, or empty with a reason.
    std::filesystem::path save(const Replay& replay, const std::string& name, std::string& error);
    /// The saved replays, newest first, at most `most`.
    std::vector<std::filesystem::path> saved(std::size_t most) const;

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
