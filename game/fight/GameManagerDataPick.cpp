/*
 * Works on a copy of the match controller's data: the choice is read from the store, turned into
 * list indices using the lists' full sizes, and each list is then cut to those indices. The data
 * passed in stays untouched.
 */
#include "game/fight/GameManagerDataPick.h"

#include "game/fight/MatchChoice.h"
#include "game/shell/ListPick.h"

namespace game {

nlohmann::json GameManagerDataPick::pick(const nlohmann::json& data, const engine::Store& store,
                                         const engine::Assets& assets) {
    using listpick::size;
    const MatchChoice choice = MatchChoice::read(store, data.value("versus", false));
    const MatchChoice::Entries e =
        choice.entries(assets, size(data, "fighters"), size(data, "sprites"),
                       size(data, "specialpics"), size(data, "backgrounds"));
    // Both fighters' portraits are needed in every mode; a campaign fight adds more below.
    std::vector<int> portraits = {e.mine, e.theirs};
    if (choice.campaign) {
        // The cut is made before the result is known, so the next opponent is worked out for a win
        // and for a loss and both portraits are kept.
        for (bool won : {true, false}) {
            portraits.push_back(MatchChoice::campaignOpponent(choice.fightKey, choice.party, won));
        }
    }
    nlohmann::json out = data;
    listpick::keepEntries(out, "fighters", {e.mine, e.theirs});
    listpick::keepEntries(out, "sprites", portraits);
    // A versus fight shows both players' special icons.
    listpick::keepEntries(out, "specialpics",
                          choice.versus ? std::vector<int>{e.mine, e.theirs}
                                        : std::vector<int>{e.mine});
    listpick::keepEntries(out, "backgrounds", {e.arena});
    return out;
}

} // namespace game
