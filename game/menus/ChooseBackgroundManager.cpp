/*
 * Pages through the arenas by a single position, x, which the arrows move and showBackground()
 * turns into a picture. Starting the screen also reveals one preview per side from the stored
 * fighter and opponent. The position reaches the store only when play is pressed in a free fight;
 * the fight scene is loaded in either mode.
 */
#include "game/menus/ChooseBackgroundManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/SceneNames.h"

namespace game {

void ChooseBackgroundManager::start() {
    // Overrides any position set through the reflected field, so the screen opens on the first
    // arena.
    x = 0;
    if (backgrounds.empty()) {
        engine::logWarning("ChooseBackgroundManager: no arena backgrounds to show");
    }
    showBackground();
    showPreview(player, keys::kFighterChoose, "fighter");
    showPreview(ai, keys::kFighterOponent, "opponent");
}

void ChooseBackgroundManager::showPreview(std::vector<engine::Link<engine::Object>>& previews,
                                          IntKey key, const char* role) {
    const int index = prefs::get(engine().store(), key);
    // The stored number is checked before it indexes the list; one out of range costs only this
    // side's preview, and the screen carries on.
    if (index < 0 || index >= static_cast<int>(previews.size())) {
        engine::logWarning(std::string("ChooseBackgroundManager: no ") + role +
                           " preview for stored " + key.name + " " + std::to_string(index));
        return;
    }
    if (previews[index]) {
        previews[index]->setActive(true);
    }
}

void ChooseBackgroundManager::showBackground() {
    // With no arenas the position stays 0 and the picture keeps what the scene gave it.
    if (x < 0 || x >= static_cast<int>(backgrounds.size())) {
        return;
    }
    if (backgroundImage) {
        backgroundImage->sprite = backgrounds[x];
    }
}

void ChooseBackgroundManager::leftbtn() {
    const int count = static_cast<int>(backgrounds.size());
    --x;
    if (x < 0) {
        // With 5 arenas, going left from 0 gives -1 and then 4. With none, x returns to 0 instead
        // of staying at -1.
        x = count > 0 ? count - 1 : 0;
    }
    showBackground();
}

void ChooseBackgroundManager::rightbtn() {
    const int count = static_cast<int>(backgrounds.size());
    ++x;
    // With 5 arenas, going right from 4 gives 5 and then 0. An empty list also ends at 0, since 1
    // is not below a count of 0.
    if (x >= count) {
        x = 0;
    }
    showBackground();
}

void ChooseBackgroundManager::playbtn() {
    if (loadingText) {
        loadingText->setActive(true);
    }
    startFight();
}

void ChooseBackgroundManager::startFight() {
    // In any other mode the stored arena number is left as it was, whatever arena is on show here.
    if (prefs::get(engine().store(), keys::kArcadeOrNormal) == keys::kNormal) {
        prefs::set(engine().store(), keys::kBackground, x);
    }
    engine().loadScene(scenes::kGameScene);
}

void ChooseBackgroundManager::backBtn() {
    engine().loadScene(scenes::kChooseOponent);
}

void ChooseBackgroundManager::reflect(engine::TypeBuilder<ChooseBackgroundManager> t) {
    t.field("player", &ChooseBackgroundManager::player)
        .field("ai", &ChooseBackgroundManager::ai)
        .field("backgroundImage", &ChooseBackgroundManager::backgroundImage)
        .field("backgrounds", &ChooseBackgroundManager::backgrounds)
        .field("loadingText", &ChooseBackgroundManager::loadingText)
        .field("x", &ChooseBackgroundManager::x)
        .method("leftbtn", &ChooseBackgroundManager::leftbtn)
        .method("rightbtn", &ChooseBackgroundManager::rightbtn)
        .method("playbtn", &ChooseBackgroundManager::playbtn)
        .method("backBtn", &ChooseBackgroundManager::backBtn);
}

} // namespace game
