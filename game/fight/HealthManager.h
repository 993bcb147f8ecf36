// The health and special-attack bars. For now it carries only the class-wide links to the two
// fighters' controllers, which the match set-up fills; the bars arrive with the match.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

namespace game {

class CharacterMovement;

class HealthManager : public engine::Component {
  public:
    /// The player's fighter; empty before the set-up and once that fighter is gone.
    static engine::Link<CharacterMovement> Player;
    /// The computer's fighter.
    static engine::Link<CharacterMovement> Ai;

    static void reflect(engine::TypeBuilder<HealthManager> t);
};

} // namespace game
