#include "engine/platform/sdl/SdlAppControl.h"

#include "engine/core/Engine.h"

namespace engine {

void SdlAppControl::quit() {
    engine_.requestQuit();
}

} // namespace engine
