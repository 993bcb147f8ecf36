#include "game/menus/IntroScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"
#include "game/shell/GameUtils.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/SceneNames.h"

namespace game {
namespace {

/// The campaign fighter whose intro has its own picture and music.
constexpr int kAlternateFighter = 14;

} // namespace

engine::Link<IntroScene> IntroScene::instance;

bool IntroScene::alternateFor(const engine::Store& store) {
    return prefs::get(store, keys::kArcadeFighterChoose) == kAlternateFighter;
}

bool IntroScene::plainMusicFor(const engine::Store& store) {
    return !prefs::has(store, keys::kSound) || !alternateFor(store);
}

bool IntroScene::alternate() const {
    return alternateFor(engine().store());
}

const engine::AudioClip* IntroScene::chosenClip() const {
    return plainMusicFor(engine().store()) ? menu : northKoreaSong;
}

engine::AudioSource* IntroScene::audio() const {
    return object().getComponent<engine::AudioSource>();
}

void IntroScene::awake() {
    world().keepAcrossLoads(object());
    if (!instance) {
        instance = this;
    } else {
        // An older keeper plays on undisturbed; this newcomer goes at the end of the frame.
        world().destroy(object());
    }
    engine::Store& store = engine().store();
    // Nothing stored yet plays the plain intro music, whatever the fighter (chosenClip).
    if (!prefs::has(store, keys::kSound) || prefs::get(store, keys::kSound) == keys::kOn) {
        GameUtils::playSoundBackGround(chosenClip(), audio());
    }
}

void IntroScene::start() {
    const std::size_t entry = alternate() ? 1 : 0;
    if (!image) {
        return;
    }
    if (entry < images.size()) {
        image->sprite = images[entry];
    } else {
        engine::logWarning("intro screen: no picture " + std::to_string(entry) +
                           " in 'images'; the scene's picture stays");
    }
}

void IntroScene::update() {
    const std::string& scene = engine().activeSceneName();
    if (scene == scenes::kFirstScene || scene == scenes::kGameScene) {
        world().destroy(object());
    }
    engine::Store& store = engine().store();
    if (!prefs::has(store, keys::kSound)) {
        return;
    }
    engine::AudioSource* player = audio();
    if (!player) {
        return;
    }
    const std::string setting = prefs::get(store, keys::kSound);
    if (setting == keys::kOff) {
        if (player->isPlaying()) {
            player->stop();
        }
    } else if (setting == keys::kOn) {
        if (!player->isPlaying()) {
            GameUtils::playSoundBackGround(chosenClip(), player);
        }
    } else if (!oddSettingLogged_) {
        oddSettingLogged_ = true;
        engine::logWarning("intro music: sound setting '" + setting +
                           "' is neither ON nor OFF; the music is left as it is");
    }
}

void IntroScene::IntroButton() {
    engine::Store& store = engine().store();
    const engine::Store::Batch batch(store);
    prefs::set(store, keys::kArcadeChosen, 1);
    prefs::set(store, keys::kFirstCampaignScreen, 1);
    // The mode may still be a free fight's from the last run: the map's fight must be the
    // campaign's, or its win is never stored.
    prefs::set(store, keys::kArcadeOrNormal, keys::kArcade);
    engine().loadScene(scenes::kArcadeScene);
}

void IntroScene::MenuBtn() {
    // The keeper ends itself in the menu's first frame, where the menu music takes over.
    engine().loadScene(scenes::kFirstScene);
}

void IntroScene::endMusic() {
    if (engine::AudioSource* player = audio()) {
        player->stop();
    }
    world().destroy(object());
}

void IntroScene::reflect(engine::TypeBuilder<IntroScene> t) {
    t.field("menu", &IntroScene::menu)
        .field("northKoreaSong", &IntroScene::northKoreaSong)
        .field("image", &IntroScene::image)
        .field("images", &IntroScene::images)
        .method("IntroButton", &IntroScene::IntroButton)
        .method("MenuBtn", &IntroScene::MenuBtn)
        .staticField("instance", &IntroScene::instance);
}

} // namespace game
