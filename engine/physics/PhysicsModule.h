// The physics module's entry points: its component types (bodies, colliders) and its frame system.
#pragma once

namespace engine {

class EngineContext;

void registerPhysicsComponents();
void installPhysicsSystem(EngineContext& engine);

} // namespace engine
