/*
 * Picks the desktop window's opening size and locates its icon file. windowSize always computes
 * the fitted size through fitInside first, so that one result serves both an empty store and a
 * rejected stored size. findWindowIcon is independent of this and only probes paths on disk.
 */
#include "engine/platform/sdl/WindowPlacement.h"

#include "engine/core/Log.h"
#include "engine/storage/Store.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

WindowSize fitInside(int areaWidth, int areaHeight, int aspectWidth, int aspectHeight,
                     float share) {
    // Guards the divisions below. The aspect numbers come back unscaled, so windowSize opens at
    // the game's own size when the display's is unknown.
    if (areaWidth <= 0 || areaHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) {
        return {aspectWidth, aspectHeight};
    }
    const double w = areaWidth * static_cast<double>(share);
    const double h = areaHeight * static_cast<double>(share);
    // The tighter direction decides. A 1920x1040 area at 0.9 gives 1728x936; for 1280x720 the
    // ratios are 1.35 and 1.3, so the result is 1664x936.
    const double scale = std::min(w / aspectWidth, h / aspectHeight);
    return {static_cast<int>(std::lround(aspectWidth * scale)),
            static_cast<int>(std::lround(aspectHeight * scale))};
}

WindowSize windowSize(const Store& store, int usableWidth, int usableHeight, int gameWidth,
                      int gameHeight) {
    const WindowSize fitted = fitInside(usableWidth, usableHeight, gameWidth, gameHeight);
    if (!store.hasKey(window_keys::kWidth) && !store.hasKey(window_keys::kHeight)) {
        return fitted;
    }
    const WindowSize stored{store.getInt(window_keys::kWidth), store.getInt(window_keys::kHeight)};
    // A usable dimension of zero or less means no upper limit that way. A 1280x720 game accepts
    // 320x180 but rejects 319x180.
    const bool fits = stored.width >= gameWidth / 4 && stored.height >= gameHeight / 4 &&
                      (usableWidth <= 0 || stored.width <= usableWidth) &&
                      (usableHeight <= 0 || stored.height <= usableHeight);
    if (!fits) {
        logOnce("window-size", LogLevel::Info,
                "window: the stored size " + std::to_string(stored.width) + "x" +
                    std::to_string(stored.height) + " does not fit this display; opening at " +
                    std::to_string(fitted.width) + "x" + std::to_string(fitted.height));
        return fitted;
    }
    return stored;
}

std::filesystem::path findWindowIcon(const std::filesystem::path& assetDir) {
    const std::filesystem::path picture =
        std::filesystem::path("64x64") / "apps" / "ballotbrawl.png";
    std::filesystem::path dir = assetDir.lexically_normal();
    // A trailing slash leaves an empty last component; unless it is dropped, the parent_path calls
    // below climb one level too few.
    if (!dir.has_filename()) {
        dir = dir.parent_path(); // "…/ballotbrawl/"
    }
    const std::filesystem::path candidates[] = {
        dir / "icons" / picture,                                         // the build tree
        dir.parent_path() / "icons" / "hicolor" / picture,               // <prefix>/share
        dir.parent_path().parent_path() / "icons" / "hicolor" / picture, // Debian's games
    };
    for (const std::filesystem::path& file : candidates) {
        // With an error code, an unreadable path counts as no match instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return file;
        }
    }
    return {};
}

} // namespace engine
