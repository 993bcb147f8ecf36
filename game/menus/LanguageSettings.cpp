/*
 * Reads the stored language selector, writing 0 first when the key is absent, so later reads find
 * one.
 */
#include "game/menus/LanguageSettings.h"

#include "engine/storage/Store.h"
#include "game/shell/PrefKeys.h"

namespace game {

std::int32_t LanguageSettings::langCheck(engine::Store& store) {
    if (prefs::has(store, keys::kLang)) {
        return prefs::get(store, keys::kLang);
    }
    prefs::set(store, keys::kLang, 0);
    return 0;
}

} // namespace game
