/*
 * Looks up the engine's Screen service, falling back to one shared default-constructed Screen.
 */
#include "engine/render/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

const Screen& screenOf(const Engine& engine) {
    static const Screen fallback;
    const Screen* screen = engine.service<Screen>();
    return screen ? *screen : fallback;
}

} // namespace engine
