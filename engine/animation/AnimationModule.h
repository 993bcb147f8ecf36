// The animation module's entry points: its component type (animators) and its frame system.
#pragma once

namespace engine {

class EngineContext;

void registerAnimationComponents();
void installAnimationSystem(EngineContext& engine);

} // namespace engine
