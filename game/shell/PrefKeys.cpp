/*
 * Reads stored preferences with a fixed answer for a missing key.
 */
#include "game/shell/PrefKeys.h"

#include "engine/storage/Store.h"

namespace game {

Switch readSwitch(const engine::Store& store, const std::string& key) {
    if (!store.hasKey(key)) {
        return Switch::On;
    }
    const std::string value = store.getString(key);
    if (value == keys::kOn) {
        return Switch::On;
    }
    if (value == keys::kOff) {
        return Switch::Off;
    }
    return Switch::Neither;
}

bool freeFightOpen(const engine::Store& store) {
    // A stored time of 0 counts as no record, the same as a missing key.
    return store.hasKey(keys::kBestScore) && store.getFloat(keys::kBestScore) != 0.0f;
}

std::string soundSetting(const engine::Store& store) {
    // Unlike readSwitch, this passes an unknown stored value through unchanged, so the caller has
    // to compare it itself.
    return store.hasKey(keys::kSound) ? store.getString(keys::kSound) : std::string(keys::kOn);
}

} // namespace game
