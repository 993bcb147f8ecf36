/*
 * Shows and flips a stored 0 or 1. Toggle works from what isOn reads, writes the opposite and
 * redraws; start only redraws, so the picture follows the store and no state is kept here.
 */
#include "game/menus/OptionSwitch.h"

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"
#include "game/shell/PrefTable.h"

namespace game {

bool OptionSwitch::isOn() const {
    // Missing reads as the key table's value: off for every such option, as the game first
    // played.
    return prefs::get(engine().store(), intKeyNamed(key)) != 0;
}

void OptionSwitch::Toggle() {
    // Any non-zero value counts as on, so a stored 5 flips to 0 and then to 1.
    prefs::set(engine().store(), intKeyNamed(key), isOn() ? 0 : 1);
    show();
}

void OptionSwitch::show() {
    const std::size_t entry = isOn() ? 0 : 1;
    auto* image = object().getComponent<engine::Image>();
    // A list with fewer than two sprites keeps the old picture for the state it lacks.
    if (image && entry < sprites.size()) {
        image->sprite = sprites[entry];
    }
}

void OptionSwitch::reflect(engine::TypeBuilder<OptionSwitch> t) {
    t.field("key", &OptionSwitch::key)
        .field("sprites", &OptionSwitch::sprites)
        .method("Toggle", &OptionSwitch::Toggle)
        .check(&OptionSwitch::checkKey);
}

bool OptionSwitch::checkKey(const engine::Component& c, const engine::Assets&, std::string& at,
                            std::string& what) {
    at = "key";
    return checkPrefName(static_cast<const OptionSwitch&>(c).key, PrefKind::Int, what);
}

} // namespace game
