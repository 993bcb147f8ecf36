// Where the desktop window opens: the largest size of the game's shape that fits inside 90 % of
// the display's usable area (the desktop less its panels), unless the player left the window
// at another size last time; full screen if they left it full screen. Both are kept in the
// store under keys of their own (docs/preferences.md).
#pragma once

#include <filesystem>

namespace engine {

class Store;

struct WindowSize {
    int width = 0;
    int height = 0;
};

namespace window_keys {
inline constexpr const char* kFullScreen = "WindowFullScreen"; ///< int 0 | 1
inline constexpr const char* kWidth = "WindowWidth";           ///< int, points
inline constexpr const char* kHeight = "WindowHeight";         ///< int, points
} // namespace window_keys

/// The largest `aspectWidth` : `aspectHeight` size inside `share` of an area.
WindowSize fitInside(int areaWidth, int areaHeight, int aspectWidth, int aspectHeight,
                     float share = 0.9f);

/// The window's size: the stored one when it is one a window can have on this display (at
/// least a quarter of the game's screen each way, and within the usable area), else the
/// fitted one. A stored size that cannot be is logged once.
WindowSize windowSize(const Store& store, int usableWidth, int usableHeight, int gameWidth,
                      int gameHeight);

/// The installed window icon: the 64-pixel picture of the icon theme the game installs, looked
/// for beside the asset folder as the build tree, a prefix and Debian's layout put it. Empty
/// when there is none.
std::filesystem::path findWindowIcon(const std::filesystem::path& assetDir);

} // namespace engine
