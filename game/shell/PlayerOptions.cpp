/*
 * Reads the player's options from the store and replaces values out of range with usable ones,
 * logging a warning under the stored key's name. `StoredOptions` keeps the last result and reads
 * again only for another store or a new change count, so asking every frame is cheap.
 */
#include "game/shell/PlayerOptions.h"

#include "engine/core/Log.h"
#include "engine/storage/Store.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

void complain(const char* key, const std::string& what) {
    engine::logOnce(std::string("options:") + key, engine::LogLevel::Warning,
                    std::string("stored ") + key + " " + what);
}

bool readFlag(const engine::Store& store, IntKey key) {
    const int value = prefs::get(store, key);
    if (value != 0 && value != 1) {
        complain(key.name, std::to_string(value) + " is neither 0 nor 1; taken as 1");
    }
    return value != 0;
}

float readFraction(const engine::Store& store, FloatKey key, float least) {
    // A missing value gives the key's own default without a warning and without the range check.
    if (!prefs::has(store, key)) {
        return key.missing;
    }
    const float value = prefs::get(store, key);
    // This test must come before the range check: comparisons with NaN are false, so it would pass
    // unnoticed and `std::clamp` would return it.
    if (std::isnan(value)) {
        complain(key.name, "is not a number; the default is used");
        return key.missing;
    }
    if (value < least || value > 1.0f) {
        complain(key.name,
                 std::to_string(value) + " is outside its range; the nearest end is used");
    }
    return std::clamp(value, least, 1.0f);
}

} // namespace

PlayerOptions PlayerOptions::read(const engine::Store& store) {
    PlayerOptions o;
    o.leftHanded = readFlag(store, keys::kControlsLeftHanded);
    const int size = prefs::get(store, keys::kControlsSize);
    if (size >= 0 && size < kSizeSteps) {
        o.controlSize = size;
    } else {
        // `controlSize` is left untouched here and keeps the value a new PlayerOptions starts
        // with.
        complain(keys::kControlsSize.name, std::to_string(size) + " is no size; medium is used");
    }
    o.controlOpacity = readFraction(store, keys::kControlsOpacity, kLeastOpacity);
    o.hideWithPad = readFlag(store, keys::kControlsHideWithPad);
    o.reduceMotion = readFlag(store, keys::kReduceMotion);
    o.musicVolume = readFraction(store, keys::kMusicVolume, 0.0f);
    o.effectsVolume = readFraction(store, keys::kEffectsVolume, 0.0f);
    o.voiceVolume = readFraction(store, keys::kVoiceVolume, 0.0f);
    return o;
}

// The reference points at the cached copy, so a later call that finds a change overwrites what the
// caller sees through it.
const PlayerOptions& StoredOptions::get(const engine::Store& store) {
    if (store_ != &store || store.changeCount() != readAt_) {
        options_ = PlayerOptions::read(store);
        store_ = &store;
        readAt_ = store.changeCount();
    }
    return options_;
}

} // namespace game
