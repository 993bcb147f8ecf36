/*
 * Empties the three picture lists of the party that is not stored, working on a copy of the
 * screen's data so that the input stays as it was.
 */
#include "game/menus/CampaignFighterManagerDataPick.h"

#include "engine/storage/Store.h"
#include "game/shell/ListPick.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"

namespace game {

nlohmann::json CampaignFighterManagerDataPick::pick(const nlohmann::json& data,
                                                    const engine::Store& store,
                                                    const engine::Assets&) {
    // The same rule as the screen's start: "Democratic" is one party, anything else the other.
    const bool democratic = prefs::get(store, keys::kParty) == kDemocratic;
    // Both arrays need the same length: the conditional in the loop below yields an array that can
    // be iterated only while the two types match, so an entry added to one alone does not compile.
    static constexpr const char* kDemocraticLists[] = {"democraticImages", "democraticDescriptions",
                                                       "democraticPreviews"};
    static constexpr const char* kRepublicanLists[] = {"republicanImages", "republicanDescriptions",
                                                       "republicanPreviews"};
    nlohmann::json out = data;
    for (const char* list : democratic ? kRepublicanLists : kDemocraticLists) {
        listpick::keepEntries(out, list, {});
    }
    return out;
}

} // namespace game
