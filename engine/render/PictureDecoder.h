// Decoding pictures for the renderer. The size in a picture's header is checked before any
// pixel is decoded, so a small file that claims a huge picture costs nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

/// Decodes a PNG or a WebP held in memory into a 32-bit ARGB surface (the caller frees it), or
/// returns null with `why` set if it is neither, is larger than the engine draws, or is
/// damaged.
SDL_Surface* decodePicture(const unsigned char* bytes, std::size_t size, std::string& why);

/// Reads a picture file and decodes it as above.
SDL_Surface* loadPicture(const std::filesystem::path& file, std::string& why);

} // namespace engine
