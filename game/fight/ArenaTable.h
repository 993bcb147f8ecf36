// The arenas file (data/arenas.json): every arena in background-number order, with the picture
// that shows it and its name, and the arena of each campaign fight for each party. The art
// generator draws the arenas from the same list.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace game {

struct ArenaTable {
    struct Arena {
        std::string picture; ///< the picture's name ("arena_06")
        std::string name;    ///< what it shows ("Harbour at night")
    };
    /// The arenas of one campaign fight, as background numbers.
    struct CampaignFight {
        std::string fight; ///< the fight's stored key ("FightOne")
        int democratic = 0;
        int republican = 0;
    };

    static constexpr const char* kFile = "data/arenas.json";

    std::vector<Arena> arenas;
    /// One row per campaign fight key, in ladder order.
    std::vector<CampaignFight> campaign;

    /// Reads the file's text. False, with `error` naming `label`, the JSON path of the fault and
    /// what is wrong, on a missing key, a value of the wrong kind, no arenas, a campaign arena
    /// outside the list, or a campaign fight missing, unknown or given twice; `out` is then
    /// left empty.
    static bool parse(const std::string& text, const std::string& label, ArenaTable& out,
                      std::string& error);
    /// Reads kFile from the asset folder; as parse, or "cannot open" when the file is missing.
    static bool load(const engine::Assets& assets, ArenaTable& out, std::string& error);

    /// The background number of a campaign fight: the "Democratic" column when `party` is
    /// exactly "Democratic", else the Republican one; 0 for a value that is no fight key.
    int campaignArena(const std::string& fight, const std::string& party) const;
};

} // namespace game
