/*
 * The store holds the only copy of the choice: a tap is written first, and the row is then
 * repainted from what chosen reads back. Taps and stored values are both checked against the
 * number of buttons.
 */
#include "game/menus/OptionChoice.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"

namespace game {

int OptionChoice::chosen() const {
    const engine::Store& store = engine().store();
    const int step = store.hasKey(key) ? store.getInt(key) : missing;
    // The sign is tested before the cast, as -1 would become a huge size_t. With three buttons, a
    // stored 3 falls back to `missing`.
    return step >= 0 && static_cast<std::size_t>(step) < choices.size() ? step : missing;
}

void OptionChoice::Choose(int step) {
    if (step < 0 || static_cast<std::size_t>(step) >= choices.size()) {
        engine::logWarning("settings: " + key + " has no step " + std::to_string(step));
        return;
    }
    engine().store().setInt(key, step);
    show();
}

void OptionChoice::show() {
    const int picked = chosen();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // An unlinked entry is skipped but still counts as a step.
        if (engine::Image* image = choices[i].get()) {
            image->color = static_cast<int>(i) == picked ? chosenColor : otherColor;
        }
    }
}

void OptionChoice::reflect(engine::TypeBuilder<OptionChoice> t) {
    t.field("key", &OptionChoice::key)
        .field("missing", &OptionChoice::missing)
        .field("choices", &OptionChoice::choices)
        .field("chosenColor", &OptionChoice::chosenColor)
        .field("otherColor", &OptionChoice::otherColor)
        .method("Choose", &OptionChoice::Choose);
}

} // namespace game
