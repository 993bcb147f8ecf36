// Who fights whom in which arena, as the menus stored it. The match controller sets the fight
// up from it, the voice bank speaks for the same two fighters, the end panel names the next
// campaign opponent, and the plan of the fight's files (GameManagerDataPick, the voice bank's
// pick) reads the same choices, so a fight never needs a file the plan left out.
#pragma once

#include "game/shell/PrefKeys.h"

#include <cstddef>
#include <string>

namespace engine {
class Assets;
class Store;
} // namespace engine

namespace game {

struct MatchChoice {
    bool campaign = false; ///< a campaign fight; any other stored mode is a free fight
    bool versus = false;   ///< two players on one device
    IntKey fighterKey = keys::kFighterChoose;   ///< the key the player's fighter is stored under
    IntKey opponentKey = keys::kFighterOponent; ///< the key the computer's fighter is stored under
    int fighter = 0;      ///< stored roster index of the player's fighter, unchecked
    int opponent = 0;     ///< stored roster index of the computer's, unchecked
    std::string party;    ///< campaign only
    std::string fightKey; ///< campaign only: the fight's stored key ("FightOne")
    int background = 0;   ///< free fight only: the stored background number

    /// Reads the store. A mode neither campaign nor free fight (a scene opened straight from
    /// the command line, a store without the key) is a free fight. A versus fight reads the two
    /// players' picks and arena instead, whatever the stored mode: the player's fighter is the
    /// left-hand player's, the computer's the right-hand one's.
    static MatchChoice read(const engine::Store& store, bool versus = false);
    /// Whether the stored mode is one of the two the menus write.
    static bool knownMode(const engine::Store& store);

    /// The background number of the arena: the campaign fight's (from the arenas file, arena 0
    /// when it cannot be read, logged once) or the stored one.
    int arena(const engine::Assets& assets) const;

    /// The entries of the match controller's lists this fight shows, each checked once against
    /// every list it selects from, so a stored value the selection screens never write falls
    /// back to the first entry (one log line) instead of reading past a list; -1 for an empty
    /// list, which shows nothing.
    struct Entries {
        int mine = -1;   ///< fighters, portraits and special icons
        int theirs = -1; ///< fighters and portraits
        int arena = -1;  ///< backgrounds
    };
    Entries entries(const engine::Assets& assets, std::size_t fighters, std::size_t portraits,
                    std::size_t specialIcons, std::size_t backgrounds) const;

    /// The roster index the voice lines speak for: a stored index outside the roster speaks for
    /// fighter 0, the one the match controller puts in the arena then.
    static int voiceIndex(int stored, const engine::Assets& assets);

    /// The opponent of the campaign fight after `fightKey` when the fight is `won`, or of the
    /// same fight again when it is lost; -1 past the last fight or for a value that is no fight
    /// key. "Democratic" takes that party's ladder, anything else the Republican one.
    static int campaignOpponent(const std::string& fightKey, const std::string& party, bool won);
};

} // namespace game
