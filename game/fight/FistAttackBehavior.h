// The behaviour of the punch state of a fighter's animation. Hit timing comes from the clip's
// events instead, so its state calls do nothing; it stays so that animation data naming it
// keeps loading.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class FistAttackBehavior : public engine::Component {
  public:
    /// Called when the punch state is entered.
    void OnStateEnter() {}
    /// Called every frame the punch state plays.
    void OnStateUpdate() {}
    /// Called when the punch state is left.
    void OnStateExit() {}

    static void reflect(engine::TypeBuilder<FistAttackBehavior> t) {
        t.method("OnStateEnter", &FistAttackBehavior::OnStateEnter)
            .method("OnStateUpdate", &FistAttackBehavior::OnStateUpdate)
            .method("OnStateExit", &FistAttackBehavior::OnStateExit);
    }
};

} // namespace game
