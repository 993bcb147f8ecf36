/*
 * Keeps one looping menu track in step with the stored sound setting. Waking claims the shared
 * link and may start the clip; after that each frame compares the scene and the setting with what
 * the player is doing.
 */
#include "game/shell/BackGroundMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/shell/GameUtils.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/SceneNames.h"

namespace game {

engine::Link<BackGroundMusic> BackGroundMusic::instance;

engine::AudioSource* BackGroundMusic::audio() const {
    return object().getComponent<engine::AudioSource>();
}

void BackGroundMusic::awake() {
    world().keepAcrossLoads(object());
    // The link is shared by the class, so the first copy to wake claims it and a later one finds
    // it taken.
    if (!instance) {
        instance = this;
    } else {
        // The music that is already alive plays on undisturbed; this copy goes at frame end.
        world().destroy(object());
    }
    if (readSwitch(engine().store(), keys::kSound) == Switch::On) {
        GameUtils::playSoundBackGround(menu, audio());
    }
}

void BackGroundMusic::update() {
    const std::string& scene = engine().activeSceneName();
    if (scene == scenes::kGameScene || scene == scenes::kArcadeScene ||
        scene == scenes::kIntroScene) {
        world().destroy(object());
    }
    engine::Store& store = engine().store();
    if (!prefs::has(store, keys::kSound)) {
        return; // nothing stored yet: the music started at creation plays on
    }
    // The source is looked up each frame, and an object without one is left alone.
    engine::AudioSource* player = audio();
    if (!player) {
        return;
    }
    const std::string setting = prefs::get(store, keys::kSound);
    // Testing isPlaying as well makes this act only on a change; otherwise the clip would be
    // started afresh every frame. A value that is neither on nor off changes nothing.
    if (setting == keys::kOff && player->isPlaying()) {
        player->stop();
    } else if (setting == keys::kOn && !player->isPlaying()) {
        GameUtils::playSoundBackGround(menu, player);
    }
}

void BackGroundMusic::reflect(engine::TypeBuilder<BackGroundMusic> t) {
    t.field("menu", &BackGroundMusic::menu).staticField("instance", &BackGroundMusic::instance);
}

} // namespace game
