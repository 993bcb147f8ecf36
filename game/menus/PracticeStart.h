// The practice options screen's start button: asks the fight scene for a practice fight (the
// match set-up takes the request) and loads it. The options themselves are the screen's
// option rows, stored as they are chosen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class PracticeStart : public engine::Component {
  public:
    void Begin();

    static void reflect(engine::TypeBuilder<PracticeStart> t);
};

} // namespace game
