#include "game/fight/GameManager.h"

namespace game {

bool GameManager::gameEnd = false;
bool GameManager::pause = false;
std::string GameManager::winner = "none";

void GameManager::reflect(engine::TypeBuilder<GameManager> t) {
    t.staticField("gameEnd", &GameManager::gameEnd)
        .staticField("pause", &GameManager::pause)
        .staticField("winner", &GameManager::winner);
}

} // namespace game
