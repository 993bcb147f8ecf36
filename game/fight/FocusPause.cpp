#include "game/fight/FocusPause.h"

#include "engine/runtime/Engine.h"
#include "game/fight/GameManager.h"

namespace game {

void FocusPause::update() {
    // Only a fight still undecided is worth holding; a paused one stays as it is (the handler
    // would otherwise resume it).
    if (engine().input().focusLost() && !GameManager::pause && !GameManager::gameEnd) {
        if (GameManager* match = manager.get()) {
            match->pauseplayBtn();
        }
    }
}

void FocusPause::reflect(engine::TypeBuilder<FocusPause> t) {
    t.field("manager", &FocusPause::manager);
}

} // namespace game
