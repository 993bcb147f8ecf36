// Pauses the fight when the window loses focus or is minimised: a phone player who comes back
// expects a paused game. It goes through the pause button's own handler, so the icon, the
// notice and the quit button look exactly as after a tap; and it never resumes by itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

namespace game {

class GameManager;

class FocusPause : public engine::Component {
  public:
    engine::Link<GameManager> manager; ///< the match controller whose pause button it presses

    void update() override;

    static void reflect(engine::TypeBuilder<FocusPause> t);
};

} // namespace game
