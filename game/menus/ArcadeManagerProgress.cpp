// The map's progress: the scan of the stored fight times that puts the won marks and the
// arrow on the ladder, the time text, the total, and play, which hands the next fight and its
// opponent to the fight scene.
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/ArcadeManager.h"
#include "game/shell/CampaignLadder.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"
#include "game/shell/SceneNames.h"

namespace game {

float ArcadeManager::improvedButtonEnableOrDisable() {
    const engine::Store& store = engine().store();
    float sum = 0.0f;
    for (std::size_t i = 0; i < CampaignLadder::kFights; ++i) {
        const FloatKey key = keys::kFightKeys[i];
        const bool won = prefs::has(store, key) && prefs::get(store, key) > 0.0f;
        if (!won) {
            if (i < arrows.size() && arrows[i]) {
                arrows[i]->setActive(true);
            } else {
                engine::logWarning("ArcadeManager: no arrow at ladder position " +
                                   std::to_string(i));
            }
            fightnumber = key.name;
            return sum; // the fights after the first one not won are not looked at
        }
        engine::Object* button = i < buttons.size() && buttons[i] ? &buttons[i]->object() : nullptr;
        if (button && button->childCount() > 1) {
            button->child(1)->setActive(true);
        } else {
            engine::logWarning("ArcadeManager: no won mark on the ladder button at position " +
                               std::to_string(i));
        }
        sum += prefs::get(store, key);
    }
    fightnumber = keys::kComplete;
    return sum;
}

float ArcadeManager::TotalTime() const {
    const engine::Store& store = engine().store();
    float total = 0.0f;
    for (const FloatKey& key : keys::kFightKeys) {
        total += prefs::get(store, key);
    }
    return total;
}

void ArcadeManager::improvedPlayArcadeButton() {
    engine::Store& store = engine().store();
    const engine::Store::Batch batch(store);
    prefs::set(store, keys::kFightNumber, fightnumber);
    if (loadingText) {
        loadingText->setActive(true);
    }
    if (fightnumber != keys::kComplete) {
        // The opponent is whoever the next fight's button shows, as set up at the start.
        engine::Object* next = world().find(fightnumber);
        auto* picture = next ? next->getComponent<engine::Image>() : nullptr;
        if (picture) {
            fightoponent = portraitName(picture->sprite);
        } else {
            engine::logWarning("ArcadeManager: no ladder button with a picture named " +
                               fightnumber + "; the stored opponent stays");
        }
    }
    if (const auto index = Roster::of(engine().assets()).ladderIndexOfName(fightoponent)) {
        prefs::set(store, keys::kArcadeOponent, *index);
        prefs::set(store, keys::kFirstCampaignScreen, 0);
    }
    // Whatever road led here, the fight started from the map is the campaign's: a mode left
    // at a free fight's would play the free fight's fighters and never store the win.
    prefs::set(store, keys::kArcadeOrNormal, keys::kArcade);
    engine().loadScene(scenes::kGameScene);
}

} // namespace game
