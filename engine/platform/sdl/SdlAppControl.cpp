/*
 * Forwards quitting to the engine as a request.
 */
#include "engine/platform/sdl/SdlAppControl.h"

#include "engine/runtime/Engine.h"

namespace engine {

void SdlAppControl::quit() {
    engine_.requestQuit();
}

} // namespace engine
