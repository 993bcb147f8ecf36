// "Watch again" on a fight's end panel: plays the fight just fought from its start, with the
// replay's pause, speed and back, and gives the panel back as it was at the end. Any end panel
// can carry it (the button's click calls `watchAgainBtn`); it hides itself where there is
// nothing to watch (a fight the demo bot played, a platform that records nothing).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class WatchAgain : public engine::Component {
  public:
    void start() override;
    void watchAgainBtn();

    static void reflect(engine::TypeBuilder<WatchAgain> t);
};

} // namespace game
