/*
 * Answers three questions about the stored preferences through the typed keys, so a missing key is
 * settled by the table's value.
 */
#include "game/shell/PrefKeys.h"

#include "engine/storage/Store.h"

namespace game {

Switch readSwitch(const engine::Store& store, TextKey key) {
    // Missing reads as the table's "ON".
    const std::string value = prefs::get(store, key);
    if (value == keys::kOn) {
        return Switch::On;
    }
    if (value == keys::kOff) {
        return Switch::Off;
    }
    return Switch::Neither;
}

bool freeFightOpen(const engine::Store& store) {
    // A stored 0 counts as no record, so the free fight stays closed.
    return prefs::has(store, keys::kBestScore) && prefs::get(store, keys::kBestScore) != 0.0f;
}

std::string soundSetting(const engine::Store& store) {
    return prefs::get(store, keys::kSound); // missing reads as "ON"
}

} // namespace game
