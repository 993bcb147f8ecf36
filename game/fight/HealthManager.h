// The four bars of the fight's heads-up display: health and special-attack charge of the
// player's fighter and of the computer's. Every frame the health bars drain in steps of 0.01
// towards the fighter's health (never up) and the special bars follow the recharge while it
// runs. The two class-wide links to the fighters are filled by the match set-up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

namespace engine {
class Image;
class Object;
} // namespace engine

namespace game {

class CharacterMovement;

class HealthManager : public engine::Component {
  public:
    /// The player's fighter; empty before the set-up and once that fighter is gone.
    static engine::Link<CharacterMovement> Player;
    /// The computer's fighter.
    static engine::Link<CharacterMovement> Ai;
    engine::Link<engine::Object> playerhlt;     ///< the player's health bar
    engine::Link<engine::Object> AiHlt;         ///< the computer's health bar
    engine::Link<engine::Image> plyimage;       ///< image of `playerhlt` (start-up)
    engine::Link<engine::Image> AiImage;        ///< image of `AiHlt` (start-up)
    engine::Link<engine::Object> specialPlayer; ///< the player's special bar
    engine::Link<engine::Object> specialAi;     ///< the computer's special bar
    engine::Link<engine::Image> plSpecial;      ///< image of `specialPlayer` (start-up)
    engine::Link<engine::Image> aiSpecial;      ///< image of `specialAi` (start-up)

    /// Takes the images of the four bar objects.
    void start() override;
    /// Brings the bars towards the fighters' state.
    void update() override;

    static void reflect(engine::TypeBuilder<HealthManager> t);
};

} // namespace game
