#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

void AnimationSystem::afterUpdate(EngineContext& engine) {
    const float dt = engine.time().deltaTime;
    // The world keeps the animators in a list of their own: walking every live component to
    // find the few animators was a tenth of a fight frame.
    const std::vector<Component*>& animators =
        engine.world().componentsOfType(TypeRegistry::instance().typeOfClass<Animator>());
    // By index: an event may create objects, which appends to the list.
    for (std::size_t i = 0; i < animators.size(); ++i) {
        auto* animator = static_cast<Animator*>(animators[i]);
        if (animator->started() && animator->object().activeInHierarchy()) {
            animator->advance(dt);
        }
    }
}

} // namespace engine
