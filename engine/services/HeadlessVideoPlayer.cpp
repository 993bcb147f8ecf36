/*
 * Resolves a requested name against the asset folder, tests the file and records the request
 * whether or not it was found.
 */
#include "engine/services/HeadlessVideoPlayer.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

bool HeadlessVideoPlayer::play(const std::string& file) {
    const std::filesystem::path given(file);
    const std::filesystem::path path = given.is_absolute() ? given : assetFolder_ / given;
    std::string why = "no file named";
    // An empty name skips the check, so the warning keeps the preset reason.
    const bool found = !file.empty() && checkInputFile(path, file_limits::kFilm, why);
    if (!found) {
        logWarning("video: cannot open '" + path.string() + "' (" + why + "), skipped");
    }
    requests_.push_back({file, found});
    return found;
}

} // namespace engine
