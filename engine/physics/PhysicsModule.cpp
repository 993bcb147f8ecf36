#include "engine/core/Modules.h"

namespace engine {

void registerPhysicsComponents() {}

void installPhysicsSystem(Engine&) {}

} // namespace engine
