/*
 * Counts each quit, then passes it to the engine as a request.
 */
#include "engine/services/HeadlessAppControl.h"

#include "engine/core/EngineContext.h"

namespace engine {

void HeadlessAppControl::quit() {
    ++quitCount_;
    engine_.requestQuit();
}

} // namespace engine
