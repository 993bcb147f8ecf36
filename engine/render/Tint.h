// Colour helpers shared by the renderer's drawing code.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

struct SDL_Texture;

namespace engine {

/// A 0..1 colour channel as a byte, clamped.
std::uint8_t colourByte(float v);

/// Tints a texture for its next draw. The texture cache marks fully opaque pictures with user
/// data; drawn unfaded and upright, they need no blending, which the software renderer turns
/// into a plain copy (a full-screen arena costs less than half). Turned ones keep blending so
/// their edges stay smooth.
void tint(SDL_Texture* texture, Color color, bool upright = true);

} // namespace engine
