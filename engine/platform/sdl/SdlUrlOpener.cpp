/*
 * Passes an address to SDL; a failure leaves only a warning, so callers get no result.
 */
#include "engine/platform/sdl/SdlUrlOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

void SdlUrlOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        logWarning("cannot open '" + url + "': " + SDL_GetError());
    }
}

} // namespace engine
