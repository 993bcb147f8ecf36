// Scaling 32-bit pixels to another size by nearest neighbour, one part at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// 32-bit pixels in memory, rows `pitch` bytes apart.
struct PixelRows {
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;

    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                static_cast<std::ptrdiff_t>(y) * pitch);
    }
};

/// Writes the part of `from` scaled to `scaledWidth`×`scaledHeight` that starts at
/// (`partX`, `partY`) of the scaled picture, as large as `to`, into `to`. Every pixel is the
/// one SDL's software stretch picks for it when it scales the whole picture, so a part made
/// here matches the same part cut from SDL's whole result, without the whole being made.
void scaleNearestPart(const PixelRows& from, int scaledWidth, int scaledHeight, int partX,
                      int partY, const PixelRows& to);

} // namespace engine
