#include "engine/core/Rotator.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

void Rotator::update() {
    ++frames;
    object().transform().rotation.z += degreesPerSecond * engine().time().deltaTime;
}

} // namespace engine
