/*
 * Narrows the voice bank's scene data to one match: the stored choice gives two voice indices, and
 * each of the three line lists is passed with them to the list picker.
 */
#include "game/fight/CharacterSoundsDataPick.h"

#include "game/fight/MatchChoice.h"
#include "game/shell/ListPick.h"

namespace game {

nlohmann::json CharacterSoundsDataPick::pick(const nlohmann::json& data, const engine::Store& store,
                                             const engine::Assets&) {
    const MatchChoice choice = MatchChoice::read(store);
    const std::vector<int> speakers = {MatchChoice::voiceIndex(choice.fighter),
                                       MatchChoice::voiceIndex(choice.opponent)};
    nlohmann::json out = data;
    for (const char* lines : {"charstart", "charwin", "charlose"}) {
        listpick::keepEntries(out, lines, speakers);
    }
    // The cuts are made on a copy, so the caller's data stays whole.
    return out;
}

} // namespace game
