// The asset manifest: a file the build writes beside the assets (asset-manifest.json) that
// lists every picture and clip with its byte size and what the library would otherwise read
// from its header (a picture's size, a clip's rate, channels and length). Opening the library
// then reads one file instead of the first bytes of every picture and clip, which on a phone's
// browser costs a fifth of a second.
//
// The library still lists the folders (names and sizes only, nothing opened): a file the
// manifest does not list, or lists at another size, is read from its header as without a
// manifest. A listed file that is not there (a browser fetches a fight's files only before
// the fight) stays in the library under the manifest's word; reading its pixels or samples
// fails as for any unreadable file.
//
// A clip's entry holds every field its header gives the library (AudioClip's rate, channels,
// frames and data offset): a field added there needs its line in readClip and
// assetManifestText too, and a new format name, so that old manifests are read as missing.
#pragma once

#include "engine/core/Assets.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

/// The manifest's file name inside the asset folder.
inline constexpr const char* kAssetManifestFile = "asset-manifest.json";

struct AssetManifest {
    struct Picture {
        std::uintmax_t bytes = 0;
        Sprite sprite; ///< its `file` relative to the asset folder
    };
    struct Clip {
        std::uintmax_t bytes = 0;
        AudioClip clip; ///< its `file` relative to the asset folder
    };
    /// By path relative to the asset folder ("art/arenas/arena_00.webp").
    std::map<std::filesystem::path, Picture> pictures;
    std::map<std::filesystem::path, Clip> clips;
};

/// Reads a manifest. False with `why` set if the file is missing, is not a manifest of this
/// format, or an entry is malformed (the whole manifest is then ignored: a half-read list
/// would be worse than none).
bool readAssetManifest(const std::filesystem::path& file, AssetManifest& out, std::string& why);

/// The manifest of a library, as the text of its file: every picture and clip under the
/// library's folder, with the size of its file now.
std::string assetManifestText(const Assets& assets);

} // namespace engine
