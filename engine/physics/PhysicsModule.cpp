/*
 * Registers the two physics component types by name and gives an engine the PhysicsSystem that
 * bodies look up in awake().
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void registerPhysicsComponents() {
    auto& registry = TypeRegistry::instance();
    registry.define<Rigidbody2D>("Rigidbody2D");
    registry.define<BoxCollider2D>("BoxCollider2D");
}

void installPhysicsSystem(EngineContext& engine) {
    // An existing system is kept, so calling this again leaves its bodies and colliders alone.
    if (!engine.system<PhysicsSystem>()) {
        engine.addSystem(std::make_unique<PhysicsSystem>());
    }
}

} // namespace engine
