#include "AssetFolder.h"

#include <system_error>

namespace {

/// An asset folder is recognised by its start-up file, which every run reads first.
bool holdsAssets(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "data" / "startup.json", ec);
}

} // namespace

AssetSearch findAssetFolder(const std::string& option, const char* environment,
                            const std::filesystem::path& executable) {
    AssetSearch search;
    if (!option.empty()) {
        search.looked.emplace_back(option);
    } else if (environment != nullptr && *environment != '\0') {
        search.looked.emplace_back(environment);
    } else {
        // Both paths are relative to the executable's folder and fixed when it is built: the
        // first from the install layout (bin/ to share/ballotbrawl/), the second from the build
        // folder to its generated assets (left empty in a package build).
        const auto here = executable.parent_path();
        for (const std::string relative : {BB_INSTALLED_ASSET_DIR, BB_BUILD_ASSET_DIR}) {
            if (!relative.empty()) {
                search.looked.push_back((here / relative).lexically_normal());
            }
        }
    }
    for (const auto& place : search.looked) {
        if (holdsAssets(place)) {
            search.found = place;
            break;
        }
    }
    return search;
}

std::string missingAssetsMessage(const AssetSearch& search) {
    std::string text = "cannot find the game's assets (data/startup.json); looked in:";
    for (const auto& place : search.looked) {
        text += "\n  " + place.string();
    }
    text += "\nset BALLOTBRAWL_ASSETS or pass --assets DIR to name the asset folder";
    return text;
}

std::filesystem::path executablePath(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        return self;
    }
    auto fromArgs = std::filesystem::absolute(argv0 != nullptr ? argv0 : "", ec);
    return ec ? std::filesystem::path() : fromArgs;
}
