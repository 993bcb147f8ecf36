#include "game/fight/HealthManager.h"

#include "game/fight/CharacterMovement.h"

namespace game {

engine::Link<CharacterMovement> HealthManager::Player;
engine::Link<CharacterMovement> HealthManager::Ai;

void HealthManager::reflect(engine::TypeBuilder<HealthManager> t) {
    t.staticField("Player", &HealthManager::Player).staticField("Ai", &HealthManager::Ai);
}

} // namespace game
