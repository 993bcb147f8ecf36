/*
 * Turns 0..1 colours into SDL's per-texture modulation and blend settings, which stay on the
 * texture until something sets them again.
 */
#include "engine/render/Tint.h"

#include <SDL.h>
#include <algorithm>

namespace engine {

std::uint8_t colourByte(float v) {
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 128, and 1.0 gives
    // 255.5, cut to 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void tint(SDL_Texture* t, Color c, bool upright) {
    const Uint8 alpha = colourByte(c.a);
    SDL_SetTextureColorMod(t, colourByte(c.r), colourByte(c.g), colourByte(c.b));
    SDL_SetTextureAlphaMod(t, alpha);
    if (SDL_GetTextureUserData(t)) {
        const bool copy = alpha == 255 && upright;
        SDL_SetTextureBlendMode(t, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
}

} // namespace engine
