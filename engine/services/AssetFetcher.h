// Files a build fetches while it runs. The browser's build downloads the menu's files before
// the game starts and every other picture and clip only when a scene needs it: the asset
// library already lists them (from the asset manifest), but reading one that has not arrived
// fails. Before a scene loads, the engine asks this service for the scene's files and holds the
// load, with the current scene still running under its loading notice, until they are there.
// Builds that have every file (the desktop, the tests' own folders) have no fetcher, and a scene
// then loads at the end of the frame that asked for it, as it always has.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class AssetFetcher {
  public:
    virtual ~AssetFetcher() = default;

    /// Whether `file` (relative to the asset folder, e.g. "art/arenas/arena_03.webp") can be
    /// read now.
    virtual bool present(const std::filesystem::path& file) const = 0;

    /// How soon a file is wanted: a scene waits for `Now` files; `Ahead` files (those of the
    /// scenes a player is likely to open next) are fetched only while nothing urgent waits.
    enum class Urgency { Now, Ahead };
    /// Starts fetching those of `files` that are neither present nor already on their way, and
    /// returns at once. A file is never fetched twice; one asked for `Ahead` and then `Now`
    /// moves to the front.
    virtual void fetch(const std::vector<std::filesystem::path>& files, Urgency urgency) = 0;

    struct Progress {
        std::uintmax_t bytesDone = 0;
        std::uintmax_t bytesTotal = 0;
        /// A fetch of one of the files failed. The platform says so on screen and offers to
        /// try again; the engine keeps waiting, so a retry that gets through loads the scene.
        bool failed = false;
    };
    /// How far the fetch of `files` has come, present files counted whole.
    virtual Progress progress(const std::vector<std::filesystem::path>& files) const = 0;
};

} // namespace engine
