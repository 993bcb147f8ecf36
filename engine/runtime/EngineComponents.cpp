#include "engine/core/Rotator.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Modules.h"

namespace engine {

// Each engine module registers its component types here, so that one call at start-up makes
// them all known to the scene loader (static registration would be dropped by the linker).
void registerEngineComponents() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    auto& registry = TypeRegistry::instance();
    registry.define<Rotator>("Rotator");
    registerRenderComponents();
    registerPhysicsComponents();
    registerAnimationComponents();
    registerAudioComponents();
    registerUiComponents();
}

void installEngineSystems(Engine& engine) {
    installPhysicsSystem(engine);
    installAnimationSystem(engine);
    installAudioSystem(engine);
    installUiSystem(engine, engine.input());
    installRenderSystem(engine);
    installHeadlessServices(engine);
}

} // namespace engine
