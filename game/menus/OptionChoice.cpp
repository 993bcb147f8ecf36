/*
 * Keeps no copy of the picked step: the store holds it, and both reading and drawing go back to
 * it. A press passes through Choose, which checks the step, writes it and recolours the row; start
 * only recolours.
 */
#include "game/menus/OptionChoice.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"
#include "game/shell/PrefTable.h"

namespace game {

// A stored step outside the row falls back to the key's missing value: with three buttons, a
// stored 3 or -1 reads as missing.
int OptionChoice::chosen() const {
    const IntKey stored = intKeyNamed(key);
    const int step = prefs::get(engine().store(), stored);
    return step >= 0 && static_cast<std::size_t>(step) < choices.size() ? step : stored.missing;
}

void OptionChoice::Choose(int step) {
    // Refused before the write, so this row never stores a step it has no button for.
    if (step < 0 || static_cast<std::size_t>(step) >= choices.size()) {
        engine::logWarning("settings: " + key + " has no step " + std::to_string(step));
        return;
    }
    prefs::set(engine().store(), intKeyNamed(key), step);
    show();
}

void OptionChoice::show() {
    const int picked = chosen();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (engine::Image* image = choices[i].get()) {
            image->color = static_cast<int>(i) == picked ? chosenColor : otherColor;
        }
    }
}

void OptionChoice::reflect(engine::TypeBuilder<OptionChoice> t) {
    t.field("key", &OptionChoice::key)
        .field("choices", &OptionChoice::choices)
        .field("chosenColor", &OptionChoice::chosenColor)
        .field("otherColor", &OptionChoice::otherColor)
        .method("Choose", &OptionChoice::Choose)
        .check(&OptionChoice::checkKey);
}

bool OptionChoice::checkKey(const engine::Component& c, const engine::Assets&, std::string& at,
                            std::string& what) {
    at = "key";
    return checkPrefName(static_cast<const OptionChoice&>(c).key, PrefKind::Int, what);
}

} // namespace game
