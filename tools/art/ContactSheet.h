// A quick look at generated pictures: tiles every PNG under a folder whose name contains a
// filter into one labelled sheet. Used while tuning the art, never by the game.
#pragma once

#include <filesystem>
#include <string>

namespace artgen {

/// Writes the sheet to `sheet`; `cell` is the tile size in pixels. Returns the number of
/// pictures placed. Throws when nothing matches.
int writeContactSheet(const std::filesystem::path& artDir, const std::filesystem::path& sheet,
                      const std::string& filter, int cell);

} // namespace artgen
