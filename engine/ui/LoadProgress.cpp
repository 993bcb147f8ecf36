/*
 * Each update shows or hides the children to match the scene wait and, during a wait, passes the
 * fetched share to the fill image.
 */
#include "engine/ui/LoadProgress.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace engine {

void LoadProgress::update() {
    EngineContext& engine = context();
    const SceneWait& wait = engine.sceneWait();
    showChildren(wait.waiting());
    if (!wait.waiting()) {
        return;
    }
    if (Image* image = fill.get()) {
        image->setFillAmount(wait.fraction);
    }
    // Reached only during a wait, even when no fill image is linked.
    engine.markSceneWaitShown();
}

void LoadProgress::showChildren(bool shown) {
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        Object* child = object().child(i);
        if (child->activeSelf() != shown) {
            child->setActive(shown);
        }
    }
}

} // namespace engine
