/*
 * Hands out a reference that stays valid without a service, because the fallback is static.
 */
#include "engine/core/Screen.h"

#include "engine/core/EngineContext.h"

namespace engine {

const Screen& screenOf(const EngineContext& engine) {
    static const Screen fallback;
    const Screen* screen = engine.service<Screen>();
    return screen ? *screen : fallback;
}

} // namespace engine
