/*
 * Pages through the arenas with x_, an index into backgrounds that wraps at both ends. start()
 * reads the two fighter picks from the store and switches on one preview per side, while the
 * arrows change only x_ and the background picture. playbtn() stores x_ and loads the fight scene;
 * backBtn() leaves without storing it.
 */
#include "game/menus/VersusArenaPick.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/TintTree.h"

namespace game {

void VersusArenaPick::start() {
    x_ = 0;
    showBackground();
    const engine::Store& store = engine().store();
    const int one = prefs::get(store, keys::kVersusFighterOne);
    const int two = prefs::get(store, keys::kVersusFighterTwo);
    showPreview(player, one);
    // Equal picks alone are not enough: showPreview() returns null for an index without a preview,
    // and then there is nothing to tint.
    if (engine::Object* shown = showPreview(ai, two); shown && one == two) {
        tintTree(*shown, sameFighterTint);
    }
}

engine::Object* VersusArenaPick::showPreview(std::vector<engine::Link<engine::Object>>& previews,
                                             int index) {
    // The index comes from the store, so its range is checked before the list is read; a bad one
    // leaves that side without a preview.
    if (index < 0 || index >= static_cast<int>(previews.size()) || !previews[index]) {
        engine::logWarning("VersusArenaPick: no preview for fighter " + std::to_string(index));
        return nullptr;
    }
    previews[index]->setActive(true);
    return previews[index].get();
}

void VersusArenaPick::showBackground() {
    if (x_ >= 0 && x_ < static_cast<int>(backgrounds.size()) && backgroundImage) {
        backgroundImage->sprite = backgrounds[x_];
    }
}

void VersusArenaPick::leftbtn() {
    const int count = static_cast<int>(backgrounds.size());
    // With 4 arenas, 2 goes to 1 and 0 wraps to 3. An empty list gives 0, not -1, so x_ never
    // turns negative.
    x_ = x_ > 0 ? x_ - 1 : (count > 0 ? count - 1 : 0);
    showBackground();
}

void VersusArenaPick::rightbtn() {
    const int count = static_cast<int>(backgrounds.size());
    // With 4 arenas, 3 wraps to 0 because 4 < 4 fails; an empty list gives 0 in the same way.
    x_ = x_ + 1 < count ? x_ + 1 : 0;
    showBackground();
}

void VersusArenaPick::playbtn() {
    if (engine::Object* notice = loadingText.get()) {
        notice->setActive(true);
    }
    prefs::set(engine().store(), keys::kVersusArena, x_);
    engine().loadScene(fightScene);
}

void VersusArenaPick::backBtn() {
    engine().loadScene(backScene);
}

void VersusArenaPick::reflect(engine::TypeBuilder<VersusArenaPick> t) {
    t.field("player", &VersusArenaPick::player)
        .field("ai", &VersusArenaPick::ai)
        .field("backgroundImage", &VersusArenaPick::backgroundImage)
        .field("backgrounds", &VersusArenaPick::backgrounds)
        .field("loadingText", &VersusArenaPick::loadingText)
        .field("sameFighterTint", &VersusArenaPick::sameFighterTint)
        .field("fightScene", &VersusArenaPick::fightScene)
        .field("backScene", &VersusArenaPick::backScene)
        .method("leftbtn", &VersusArenaPick::leftbtn)
        .method("rightbtn", &VersusArenaPick::rightbtn)
        .method("playbtn", &VersusArenaPick::playbtn)
        .method("backBtn", &VersusArenaPick::backBtn);
}

} // namespace game
