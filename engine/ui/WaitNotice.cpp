#include "engine/ui/WaitNotice.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"

namespace engine {

void WaitNotice::start() {
    show(false);
}

void WaitNotice::update() {
    EngineContext& engine = context();
    const SceneWait& wait = engine.sceneWait();
    if (!wait.waiting()) {
        waited_ = 0.0f;
        show(false);
        return;
    }
    waited_ += engine.time().deltaTime;
    const Object* notice = panel.get();
    // Once up it stays until the wait ends, its own bar then being the one that shows it.
    if (!notice || notice->activeSelf()) {
        return;
    }
    if (waited_ >= after && !wait.shownLastFrame) {
        show(true);
    }
}

void WaitNotice::show(bool shown) {
    if (Object* notice = panel.get(); notice && notice->activeSelf() != shown) {
        notice->setActive(shown);
    }
}

} // namespace engine
