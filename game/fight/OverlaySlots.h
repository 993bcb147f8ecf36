// The places one overlay of the fight (a caption, the knock-out banner, a notice) may take:
// anchored positions of its rectangle in canvas units, in the order it prefers them. It only
// holds data; `OverlayPlacer` moves the overlay between them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace game {

class OverlaySlots : public engine::Component {
  public:
    std::vector<engine::Vec2> slots;

    static void reflect(engine::TypeBuilder<OverlaySlots> t);
};

} // namespace game
