#include "engine/core/Modules.h"

namespace engine {

void registerAnimationComponents() {}

void installAnimationSystem(Engine&) {}

} // namespace engine
