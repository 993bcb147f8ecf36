/*
 * Keeps no state of its own: Toggle stores the opposite of what isOn reads, and show then picks
 * the picture from the stored value.
 */
#include "game/menus/OptionSwitch.h"

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"

namespace game {

bool OptionSwitch::isOn() const {
    // Missing means off: every such option starts as the game first played.
    return engine().store().getInt(key) != 0;
}

void OptionSwitch::Toggle() {
    // Any value but 0 counts as on, so a stored 2 becomes 0.
    engine().store().setInt(key, isOn() ? 0 : 1);
    show();
}

void OptionSwitch::show() {
    // On is stored as 1 but is picture 0.
    const std::size_t entry = isOn() ? 0 : 1;
    auto* image = object().getComponent<engine::Image>();
    if (image && entry < sprites.size()) {
        image->sprite = sprites[entry];
    }
}

void OptionSwitch::reflect(engine::TypeBuilder<OptionSwitch> t) {
    t.field("key", &OptionSwitch::key)
        .field("sprites", &OptionSwitch::sprites)
        .method("Toggle", &OptionSwitch::Toggle);
}

} // namespace game
