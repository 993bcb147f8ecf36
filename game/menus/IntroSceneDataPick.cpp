/*
 * Works on a copy of the scene data and decides with the same tests IntroScene uses when it runs.
 */
#include "game/menus/IntroSceneDataPick.h"

#include "game/menus/IntroScene.h"
#include "game/shell/ListPick.h"

namespace game {

nlohmann::json IntroSceneDataPick::pick(const nlohmann::json& data, const engine::Store& store,
                                        const engine::Assets&) {
    nlohmann::json out = data;
    listpick::keepEntries(out, "images", {IntroScene::alternateFor(store) ? 1 : 0});
    // Erasing by key throws on JSON that is not an object.
    if (out.is_object()) {
        out.erase(IntroScene::plainMusicFor(store) ? "northKoreaSong" : "menu");
    }
    return out;
}

} // namespace game
