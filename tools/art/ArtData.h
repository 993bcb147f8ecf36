// Every data file the generator reads, loaded once from the asset folder.
#pragma once

#include "tools/art/FighterLook.h"
#include "tools/art/Ink.h"
#include "tools/art/Palette.h"
#include "tools/art/Rig.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace artgen {

struct ArtData {
    /// Reads assets/art/*.json, assets/data/roster.json and assets/data/arenas.json under
    /// `assetRoot` (the repository's assets folder). Throws with the file name on a missing or
    /// malformed file.
    explicit ArtData(const std::filesystem::path& assetRoot);

    nlohmann::json style;
    nlohmann::json ui;
    /// The arenas in background-number order: {"name", "picture", "layers"} each.
    nlohmann::json arenas;
    nlohmann::json screens;
    Palette palette;
    Rig rig;
    std::vector<FighterLook> fighters;

    /// Ink for fighter pictures (world units).
    Ink fighterInk() const;
    /// Ink for all other pictures (pixels), scaled by `factor`.
    Ink pictureInk(double factor = 1.0) const;
    const FighterLook& fighter(const std::string& name) const;

  private:
    static nlohmann::json read(const std::filesystem::path& file);
};

} // namespace artgen
