// Shows what has been picked on a selection screen: once a portrait is picked the others are
// drawn dimmed, so the chosen one stands out, and the screen's confirming button (NEXT,
// START CAMPAIGN) is drawn greyed until something is picked. Only the look changes; the
// buttons work exactly as before (the confirming one does nothing without a pick anyway).
// It reads the pick from the screen's own component on `screen`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace engine {
class Image;
class Object;
} // namespace engine

namespace game {

class PickMarker : public engine::Component {
  public:
    /// The object holding the selection screen's component.
    engine::Link<engine::Object> screen;
    /// The portraits, in the order the screen numbers its picks.
    std::vector<engine::Link<engine::Image>> portraits;
    engine::Link<engine::Image> confirm;
    engine::Color dimmed{0.5f, 0.5f, 0.58f, 1.0f};
    engine::Color greyed{0.55f, 0.55f, 0.6f, 1.0f};

    void update() override;

    /// The screen's current pick; -1 before one.
    int picked() const;

    static void reflect(engine::TypeBuilder<PickMarker> t);
};

} // namespace game
