/*
 * Resolves a film's path under the asset folder, tests whether it opens, and notes the result.
 */
#include "engine/services/HeadlessVideoPlayer.h"

#include "engine/core/Log.h"

#include <fstream>

namespace engine {

bool HeadlessVideoPlayer::play(const std::string& file) {
    const std::filesystem::path given(file);
    const std::filesystem::path path = given.is_absolute() ? given : assetFolder_ / given;
    std::error_code error;
    // A directory can open as a stream on some platforms, so it is ruled out separately.
    const bool found = !file.empty() && std::ifstream(path, std::ios::binary).is_open() &&
                       !std::filesystem::is_directory(path, error);
    if (!found) {
        logWarning("video: cannot open '" + path.string() + "', skipped");
    }
    requests_.push_back({file, found});
    return found;
}

} // namespace engine
