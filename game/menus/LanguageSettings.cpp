/*
 * Returns the stored selector; the first call writes 0, so later calls find the key.
 */
#include "game/menus/LanguageSettings.h"

#include "engine/storage/Store.h"
#include "game/shell/PrefKeys.h"

namespace game {

std::int32_t LanguageSettings::langCheck(engine::Store& store) {
    if (store.hasKey(keys::kLang)) {
        return store.getInt(keys::kLang);
    }
    store.setInt(keys::kLang, 0);
    return 0;
}

} // namespace game
