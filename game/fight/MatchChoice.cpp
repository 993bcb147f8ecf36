/*
 * Turns the stored menu picks into list positions for one fight. `read` copies the raw numbers out
 * of the store under the keys that belong to the mode, `arena` settles the background number, and
 * `entries` bounds them all by the list sizes its caller passes. The store is consulted only in
 * `read` and `knownMode`, so a choice keeps its values if the store changes afterwards. The static
 * helpers work on their arguments alone and need no `read` first.
 */
#include "game/fight/MatchChoice.h"

#include "engine/core/Log.h"
#include "engine/storage/Store.h"
#include "game/fight/ArenaTable.h"
#include "game/fight/FightUi.h"
#include "game/shell/CampaignLadder.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"

#include <algorithm>

namespace game {

bool MatchChoice::knownMode(const engine::Store& store) {
    const std::string mode = prefs::get(store, keys::kArcadeOrNormal);
    return mode == keys::kArcade || mode == keys::kNormal;
}

MatchChoice MatchChoice::read(const engine::Store& store, bool versus) {
    MatchChoice c;
    if (versus) {
        // `campaign` stays false here, so `arena` returns the background stored below and never
        // loads the arena table.
        c.versus = true;
        c.fighterKey = keys::kVersusFighterOne;
        c.opponentKey = keys::kVersusFighterTwo;
        c.fighter = prefs::get(store, c.fighterKey);
        c.opponent = prefs::get(store, c.opponentKey);
        c.background = prefs::get(store, keys::kVersusArena);
        return c;
    }
    c.campaign = prefs::get(store, keys::kArcadeOrNormal) == keys::kArcade;
    c.fighterKey = c.campaign ? keys::kArcadeFighterChoose : keys::kFighterChoose;
    c.opponentKey = c.campaign ? keys::kArcadeOponent : keys::kFighterOponent;
    c.fighter = prefs::get(store, c.fighterKey);
    c.opponent = prefs::get(store, c.opponentKey);
    if (c.campaign) {
        c.party = prefs::get(store, keys::kParty);
        c.fightKey = prefs::get(store, keys::kFightNumber);
    } else {
        c.background = prefs::get(store, keys::kBackground);
    }
    return c;
}

int MatchChoice::arena(const engine::Assets& assets) const {
    if (!campaign) {
        return background;
    }
    // Read at each campaign fight's set-up: a small file, and an edited one counts at once.
    ArenaTable table;
    if (std::string error; !ArenaTable::load(assets, table, error)) {
        engine::logOnce("GameManager-arenas|" + error, engine::LogLevel::Error,
                        error + "; every campaign fight takes arena 0");
    }
    return table.campaignArena(fightKey, party);
}

MatchChoice::Entries MatchChoice::entries(const engine::Assets& assets, std::size_t fighters,
                                          std::size_t portraits, std::size_t specialIcons,
                                          std::size_t backgrounds) const {
    Entries e;
    // One index selects from three lists, so the shortest sets the limit: 8 fighters, 8 portraits
    // and 6 icons give 6. The opponent shows no special icon, so its limit there would be 8.
    e.mine =
        fightui::listIndex(fighter, std::min({fighters, portraits, specialIcons}), fighterKey.name);
    e.theirs = fightui::listIndex(opponent, std::min(fighters, portraits), opponentKey.name);
    e.arena = fightui::listIndex(arena(assets), backgrounds, "background");
    return e;
}

int MatchChoice::voiceIndex(int stored, const engine::Assets& assets) {
    return Roster::of(assets).byIndex(stored) ? stored : 0;
}

int MatchChoice::campaignOpponent(const std::string& fightKey, const std::string& party, bool won) {
    int at = -1;
    for (std::size_t i = 0; i < CampaignLadder::kFights; ++i) {
        if (fightKey == keys::kFightKeys[i].name) {
            at = static_cast<int>(i);
        }
    }
    const int next = won ? at + 1 : at;
    // An unknown key needs its own test: with `at` -1 and a win, `next` is 0, which would pass as
    // the first fight. Winning the last fight makes `next` equal `kFights`, one past the ladder.
    if (at < 0 || next >= static_cast<int>(CampaignLadder::kFights)) {
        return -1;
    }
    const auto n = static_cast<std::size_t>(next);
    return party == kDemocratic ? CampaignLadder::kDemocraticOpponents[n]
                                : CampaignLadder::kRepublicanOpponents[n];
}

} // namespace game
