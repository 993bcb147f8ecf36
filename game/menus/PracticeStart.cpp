/*
 * Starts a practice fight. The request is set before the scene load, so it is already in place
 * when the fight scene opens.
 */
#include "game/menus/PracticeStart.h"

#include "engine/runtime/Engine.h"
#include "game/fight/PracticeRoom.h"
#include "game/shell/SceneNames.h"

namespace game {

void PracticeStart::Begin() {
    PracticeRoom::requested = true;
    engine().loadScene(scenes::kGameScene);
}

void PracticeStart::reflect(engine::TypeBuilder<PracticeStart> t) {
    t.method("Begin", &PracticeStart::Begin);
}

} // namespace game
