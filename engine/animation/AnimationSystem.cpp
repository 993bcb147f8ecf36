#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

void AnimationSystem::afterUpdate(Engine& engine) {
    const float dt = engine.time().deltaTime;
    const std::vector<Component*>& live = engine.world().components();
    // By index: an event may create objects, which appends to the list.
    for (std::size_t i = 0; i < live.size(); ++i) {
        auto* animator = dynamic_cast<Animator*>(live[i]);
        if (animator && animator->started() && animator->object().activeInHierarchy()) {
            animator->advance(dt);
        }
    }
}

} // namespace engine
