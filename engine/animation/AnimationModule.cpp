#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Modules.h"

#include <memory>

namespace engine {

void registerAnimationComponents() {
    Animator::reflect(TypeRegistry::instance().add<Animator>("Animator"));
}

void installAnimationSystem(Engine& engine) {
    engine.addSystem(std::make_unique<AnimationSystem>());
}

} // namespace engine
