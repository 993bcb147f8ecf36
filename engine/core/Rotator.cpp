/*
 * Adds degreesPerSecond times the frame's deltaTime to the object's z rotation and counts the
 * call.
 */
#include "engine/core/Rotator.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"

namespace engine {

void Rotator::update() {
    ++frames;
    object().transform().rotation.z += degreesPerSecond * context().time().deltaTime;
}

} // namespace engine
