/*
 * Works out the fight's two speakers from the stored match choice, then trims a copy of the scene
 * data so that its three lists of voice lines keep those speakers' entries.
 */
#include "game/fight/CharacterSoundsDataPick.h"

#include "game/fight/MatchChoice.h"
#include "game/shell/ListPick.h"

namespace game {

nlohmann::json CharacterSoundsDataPick::pick(const nlohmann::json& data, const engine::Store& store,
                                             const engine::Assets& assets) {
    // A missing `versus` counts as false, the default CharacterSounds has too.
    const MatchChoice choice = MatchChoice::read(store, data.value("versus", false));
    const std::vector<int> speakers = {MatchChoice::voiceIndex(choice.fighter, assets),
                                       MatchChoice::voiceIndex(choice.opponent, assets)};
    nlohmann::json out = data;
    for (const char* lines : {"charstart", "charwin", "charlose"}) {
        listpick::keepEntries(out, lines, speakers);
    }
    return out;
}

} // namespace game
