// Game pads SDL does not know by itself: mapping lines in SDL's text format
// ("GUID,name,a:b0,b:b1,…,platform:Linux,"), one pad a line, read from the file installed with
// the game (data/gamecontrollerdb.txt in the asset folder) and then from the player's data
// folder (gamecontrollerdb.txt), so a player's own line wins. The SDL_GAMECONTROLLERCONFIG
// environment variable (lines separated by newlines) is applied last and wins over both.
// Blank lines and lines starting with '#' are skipped, and so are lines for another
// platform; a line SDL refuses is logged once, naming its file and line, and the good lines
// around it are kept.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct PadMappingCount {
    int added = 0; ///< lines SDL took
    int bad = 0;   ///< lines SDL refused
};

/// Adds the mapping lines of a text; `source` names it in log lines ("…/gamecontrollerdb.txt").
PadMappingCount addPadMappings(const std::string& text, const std::string& source);

/// Adds the mappings of the installed file, the data folder's file (either may be missing;
/// an empty folder is skipped) and the environment variable, in that order.
PadMappingCount loadPadMappings(const std::filesystem::path& assetDir,
                                const std::filesystem::path& dataDir);

} // namespace engine
