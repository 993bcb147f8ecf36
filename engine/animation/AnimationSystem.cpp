#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

void AnimationSystem::afterUpdate(EngineContext& engine) {
    const float dt = engine.time().deltaTime;
    const std::vector<Component*>& live = engine.world().components();
    // Animators are found by their registered type, an exact match that costs a pointer
    // comparison; a cast of every live component every frame cost a third of a fight frame.
    const ComponentType* animatorType = TypeRegistry::instance().find("Animator");
    // By index: an event may create objects, which appends to the list.
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (live[i]->type() != animatorType) {
            continue;
        }
        auto* animator = static_cast<Animator*>(live[i]);
        if (animator->started() && animator->object().activeInHierarchy()) {
            animator->advance(dt);
        }
    }
}

} // namespace engine
