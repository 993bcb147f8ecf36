// The engine's modules, each with one call that registers its component types and one that
// installs its frame system (declared in each module's own header). Keeping the list in one
// place means a new module is one line here, and nothing depends on static initialisers that
// a linker may drop.
#pragma once

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/UiModule.h"

namespace engine {

class Engine;

/// Installs every module's frame system and the headless services (tests, headless runs).
void installEngineSystems(Engine& engine);

} // namespace engine
