#include "engine/render/PixelScale.h"

#include <cstddef>

namespace engine {

void scaleNearestPart(const PixelRows& from, int scaledWidth, int scaledHeight, int partX,
                      int partY, const PixelRows& to) {
    if (scaledWidth <= 0 || scaledHeight <= 0 || from.width <= 0 || from.height <= 0) {
        return;
    }
    // SDL's stretch steps through the source in 16.16 fixed point from half a step in: the
    // scaled pixel i shows source pixel (step / 2 + i * step) >> 16.
    const std::uint32_t stepX = static_cast<std::uint32_t>((from.width << 16) / scaledWidth);
    const std::uint32_t stepY = static_cast<std::uint32_t>((from.height << 16) / scaledHeight);
    const std::uint32_t startX = stepX / 2 + static_cast<std::uint32_t>(partX) * stepX;
    std::uint32_t posY = stepY / 2 + static_cast<std::uint32_t>(partY) * stepY;
    for (int y = 0; y < to.height; ++y, posY += stepY) {
        const std::uint32_t* source = from.row(static_cast<int>(posY >> 16));
        std::uint32_t* out = to.row(y);
        std::uint32_t posX = startX;
        for (int x = 0; x < to.width; ++x, posX += stepX) {
            out[x] = source[posX >> 16];
        }
    }
}

} // namespace engine
