#include "game/menus/SettingsManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"
#include "game/menus/LanguageSettings.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/SceneNames.h"

namespace game {
namespace {

constexpr std::size_t kOnPicture = 0;
constexpr std::size_t kOffPicture = 1;

} // namespace

void SettingsManager::showPicture(engine::Image* button, std::size_t entry) {
    if (!button) {
        return;
    }
    if (entry < sprites.size()) {
        button->sprite = sprites[entry];
    } else {
        engine::logWarning("settings: no switch picture " + std::to_string(entry) +
                           " in 'sprites'; the switch keeps its picture");
    }
}

void SettingsManager::showState(TextKey key, engine::Image* button) {
    switch (readSwitch(engine().store(), key)) {
    case Switch::On:
        showPicture(button, kOnPicture);
        break;
    case Switch::Off:
        showPicture(button, kOffPicture);
        break;
    case Switch::Neither:
        break;
    }
}

void SettingsManager::toggle(TextKey key, engine::Image* button) {
    engine::Store& store = engine().store();
    switch (readSwitch(store, key)) {
    case Switch::On:
        prefs::set(store, key, keys::kOff);
        showPicture(button, kOffPicture);
        break;
    case Switch::Off:
        prefs::set(store, key, keys::kOn);
        showPicture(button, kOnPicture);
        break;
    case Switch::Neither: {
        // Never written by the game (an old build, a hand edit, another kind of value). The
        // fight already plays such a value as off, so a press turns it on: doing nothing would
        // leave the player no way back to sound from the game.
        // A number reads as the empty string here.
        const std::string held = prefs::get(store, key);
        prefs::set(store, key, keys::kOn);
        showPicture(button, kOnPicture);
        engine::logWarning(std::string("settings: '") + key.name + "' held '" + held +
                           "', neither ON nor OFF; the switch now stores ON");
        break;
    }
    }
}

void SettingsManager::start() {
    showState(keys::kSound, volumebtn.get());
    showState(keys::kVibrate, vibratebtn.get());
    // Makes sure a language selector is stored. Nothing reads the number yet, so it is not
    // written to the log, where a bare "0" on every visit only puzzled whoever read it.
    LanguageSettings::langCheck(engine().store());
}

void SettingsManager::VolumeBTN() {
    toggle(keys::kSound, volumebtn.get());
}

void SettingsManager::VibrateBTN() {
    toggle(keys::kVibrate, vibratebtn.get());
}

void SettingsManager::MenuBtn() {
    engine().loadScene(scenes::kFirstScene);
}

void SettingsManager::lockZorbatun() {
    prefs::set(engine().store(), keys::kZorbatun, "NO");
}

void SettingsManager::unlockZorbatun() {
    prefs::set(engine().store(), keys::kZorbatun, "YES");
}

void SettingsManager::reflect(engine::TypeBuilder<SettingsManager> t) {
    t.field("sprites", &SettingsManager::sprites)
        .field("volumebtn", &SettingsManager::volumebtn)
        .field("vibratebtn", &SettingsManager::vibratebtn)
        .method("VolumeBTN", &SettingsManager::VolumeBTN)
        .method("VibrateBTN", &SettingsManager::VibrateBTN)
        .method("MenuBtn", &SettingsManager::MenuBtn)
        .method("lockZorbatun", &SettingsManager::lockZorbatun)
        .method("unlockZorbatun", &SettingsManager::unlockZorbatun);
}

} // namespace game
