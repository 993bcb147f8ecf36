/*
 * Makes Animator known to the shared type registry by name, and gives the engine an
 * AnimationSystem that it then owns.
 */
#include "engine/animation/AnimationModule.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/EngineContext.h"

#include <memory>

namespace engine {

void registerAnimationComponents() {
    TypeRegistry::instance().define<Animator>("Animator");
}

void installAnimationSystem(EngineContext& engine) {
    engine.addSystem(std::make_unique<AnimationSystem>());
}

} // namespace engine
