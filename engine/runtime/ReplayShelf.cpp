/*
 * Keeps replays as files and reads them back. `keep` rotates a fixed number of numbered slots by
 * renaming files, while `save` and `saved` work in a subfolder the rotation never touches. The two
 * free functions at the end join the replay encoding to the file helpers. The object holds only
 * the folder and the slot count, so the disk is the one record of what is shelved.
 */
#include "engine/runtime/ReplayShelf.h"

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace engine {

std::filesystem::path ReplayShelf::file(std::size_t n) const {
    return folder_ / ("replay-" + std::to_string(n) + ".bbreplay");
}

bool ReplayShelf::keep(const Replay& replay, std::string& error) {
    // With no slots to fill this counts as success and touches nothing; going on would rotate a
    // slot 0.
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
        // Clears away whatever a failed write left behind; `error` keeps the writer's reason.
        std::filesystem::remove(fresh, ec);
        return false;
    }
    std::filesystem::remove(file(kept_), ec);
    // Goes from the oldest end so that each move lands in a slot already emptied. With three kept,
    // 3 is removed, 2 becomes 3, 1 becomes 2, and slot 1 is free for the new file.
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

std::filesystem::path ReplayShelf::save(const Replay& replay, const std::string& name,
                                        std::string& error) {
    std::string safe;
    for (const char c : name) {
        // `std::isalnum` is undefined for a negative `char`, hence the cast. Path separators are
        // dropped here: "a/b: c" becomes "ab c".
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == ' ' || c == '.' || c == '-') {
            safe += c;
        }
    }
    // No name of dots alone (the folder itself or its parent), none too long for a file.
    while (!safe.empty() && (safe.front() == '.' || safe.front() == ' ')) {
        safe.erase(safe.begin());
    }
    safe = safe.substr(0, 80);
    if (safe.empty()) {
        safe = "replay";
    }
    const auto folder = folder_ / "saved";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return {};
    }
    auto file = folder / (safe + ".bbreplay");
    // Tries "x", then "x 2" up to "x 999". The loop can end with that last name still untested, so
    // the check after it is needed.
    for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n) {
        file = folder / (safe + " " + std::to_string(n) + ".bbreplay");
    }
    if (std::filesystem::exists(file, ec)) {
        error = "too many saved replays are called " + safe;
        return {};
    }
    if (!writeReplayFile(file, replay, error)) {
        return {};
    }
    return file;
}

std::vector<std::filesystem::path> ReplayShelf::saved(std::size_t most) const {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
    std::error_code ec;
    // A missing folder sets `ec`, which skips the loop and gives an empty list.
    std::filesystem::directory_iterator it(folder_ / "saved", ec);
    // A folder a player filled by hand is read no further than a screenful's worth of names.
    for (std::size_t seen = 0; !ec && it != std::filesystem::directory_iterator() && seen < 1000;
         it.increment(ec), ++seen) {
        const auto& path = it->path();
        if (path.extension() == ".bbreplay" && it->is_regular_file(ec)) {
            found.emplace_back(it->last_write_time(ec), path);
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Equal times fall back to the path, so the order does not depend on how the folder is
        // listed.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::filesystem::path> files;
    for (std::size_t i = 0; i < found.size() && i < most; ++i) {
        files.push_back(found[i].second);
    }
    return files;
}

bool readReplayFile(const std::filesystem::path& file, const std::string& rules, Replay& out,
                    std::string& error) {
    std::string bytes;
    if (!readWholeFileNamed(file, file_limits::kReplay, bytes, error)) {
        return false;
    }
    if (!decodeReplay(bytes, rules, out, error)) {
        // The decoder sees only bytes, so the file's name is added to its reason here.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool writeReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& error) {
    return writeWholeFile(file.string(), encodeReplay(replay), error);
}

} // namespace engine
