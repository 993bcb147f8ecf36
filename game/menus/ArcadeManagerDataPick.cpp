#include "game/menus/ArcadeManagerDataPick.h"

#include "engine/storage/Store.h"
#include "game/menus/ArcadeManager.h"
#include "game/shell/CampaignLadder.h"
#include "game/shell/ListPick.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"

namespace game {

nlohmann::json ArcadeManagerDataPick::pick(const nlohmann::json& data, const engine::Store& store,
                                           const engine::Assets&) {
    // The same rules as the map's set-up: "Democratic" is one party, anything else the other
    // for the emblem, the screens and the completion picture; only the two parties have a
    // ladder.
    const std::string party = prefs::get(store, keys::kParty);
    const bool democratic = party == kDemocratic;
    std::vector<int> portraits = {prefs::get(store, keys::kArcadeFighterChoose)};
    if (party == kDemocratic || party == kRepublican) {
        const int* ladder = democratic ? CampaignLadder::kDemocraticOpponents
                                       : CampaignLadder::kRepublicanOpponents;
        portraits.insert(portraits.end(), ladder, ladder + CampaignLadder::kFights);
    }
    nlohmann::json out = data;
    listpick::keepEntries(out, "sprites", portraits);
    listpick::keepEntries(out, "presidentialImages", {democratic ? 0 : 1});
    listpick::keepEntries(out, "finishCampaignSprites", {democratic ? 0 : 1});
    listpick::keepEntries(out, democratic ? "republicanScreens" : "democraticScreens", {});
    return out;
}

} // namespace game
