#include "engine/runtime/ReplayShelf.h"

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"

#include <system_error>

namespace engine {

std::filesystem::path ReplayShelf::file(std::size_t n) const {
    return folder_ / ("replay-" + std::to_string(n) + ".bbreplay");
}

bool ReplayShelf::keep(const Replay& replay, std::string& error) {
    if (kept_ == 0) {
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = folder_.string() + ": " + ec.message();
        return false;
    }
    // Written beside the others first, so a full disk leaves the shelf as it was.
    const auto fresh = folder_ / "replay-new.bbreplay";
    if (!writeReplayFile(fresh, replay, error)) {
        std::filesystem::remove(fresh, ec);
        return false;
    }
    std::filesystem::remove(file(kept_), ec);
    for (std::size_t n = kept_; n > 1; --n) {
        if (std::filesystem::exists(file(n - 1), ec)) {
            std::filesystem::rename(file(n - 1), file(n), ec);
        }
    }
    std::filesystem::rename(fresh, file(1), ec);
    if (ec) {
        error = file(1).string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool readReplayFile(const std::filesystem::path& file, const std::string& rules, Replay& out,
                    std::string& error) {
    std::string bytes;
    if (!readWholeFileNamed(file, file_limits::kReplay, bytes, error)) {
        return false;
    }
    if (!decodeReplay(bytes, rules, out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool writeReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& error) {
    return writeWholeFile(file.string(), encodeReplay(replay), error);
}

} // namespace engine
