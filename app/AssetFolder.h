// Where the game's assets are: the --assets option, else $BALLOTBRAWL_ASSETS, else the folder
// beside the executable (the installed layout first, then the build tree's), so the same binary
// runs from any install prefix and from its build folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct AssetSearch {
    std::filesystem::path found;               ///< empty when no place held the assets
    std::vector<std::filesystem::path> looked; ///< every place tried, in order
};

/// Tries the places in order and stops at the first that holds an asset folder. A folder given
/// by the option or the variable is the only place tried: the player asked for that one, and
/// silently running on other assets would hide the mistake.
AssetSearch findAssetFolder(const std::string& option, const char* environment,
                            const std::filesystem::path& executable);

/// The one message for a run that found no assets, naming every place looked in.
std::string missingAssetsMessage(const AssetSearch& search);

/// The running executable's own path (falls back to argv[0] where the system cannot say).
std::filesystem::path executablePath(const char* argv0);
