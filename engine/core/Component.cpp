/*
 * Reaches the world, context and engine through the owning object, which must be in a world:
 * neither pointer is checked.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

World& Component::world() const {
    return *object_->world();
}

EngineContext& Component::context() const {
    return object_->world()->context();
}

Engine& Component::engine() const {
    return object_->world()->engine();
}

} // namespace engine
