/*
 * Registers the slot list with the engine's reflection as "slots".
 */
#include "game/fight/OverlaySlots.h"

namespace game {

void OverlaySlots::reflect(engine::TypeBuilder<OverlaySlots> t) {
    t.field("slots", &OverlaySlots::slots);
}

} // namespace game
