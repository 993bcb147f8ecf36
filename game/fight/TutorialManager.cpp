#include "game/fight/TutorialManager.h"

namespace game {

bool TutorialManager::tutorialCompleted = false;

void TutorialManager::reflect(engine::TypeBuilder<TutorialManager> t) {
    t.staticField("tutorialCompleted", &TutorialManager::tutorialCompleted);
}

} // namespace game
