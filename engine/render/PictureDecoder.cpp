#include "engine/render/PictureDecoder.h"

#include "engine/core/Assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

/// Whether every chunk of the PNG lies inside the bytes, up to its end chunk. The decoder
/// trusts a chunk's length and, past the end of the bytes, goes on reading nothing for as long
/// as a damaged length says: a 64 KB file could hold the game for half a minute.
bool chunksInside(const unsigned char* bytes, std::size_t size) {
    std::size_t at = 8; // after the signature
    while (size >= 12 && at <= size - 12) {
        const std::uint32_t length = (std::uint32_t(bytes[at]) << 24) |
                                     (std::uint32_t(bytes[at + 1]) << 16) |
                                     (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length > size - at - 12) {
            return false;
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + static_cast<std::size_t>(length); // length, type, data, checksum
    }
    return false;
}

} // namespace

SDL_Surface* decodePicture(const unsigned char* bytes, std::size_t size, std::string& why) {
    int width = 0;
    int height = 0;
    if (!checkPngHeader(bytes, size, width, height, why)) {
        return nullptr;
    }
    if (!chunksInside(bytes, size)) {
        why = "cannot decode: the file ends inside a chunk";
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    SDL_Surface* decoded = source ? IMG_LoadPNG_RW(source) : nullptr;
    if (source) {
        SDL_RWclose(source);
    }
    // ARGB8888 is the layout SDL's software renderer has fast blitters for (the window's
    // surface is XRGB8888); PNGs load as ABGR8888, which takes a generic per-pixel path that
    // costs about 40% more. Accelerated renderers take ARGB8888 natively too.
    SDL_Surface* argb =
        decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!argb) {
        why = std::string("cannot decode: ") + IMG_GetError();
    }
    SDL_FreeSurface(decoded);
    return argb;
}

SDL_Surface* loadPicture(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    int width = 0;
    int height = 0;
    // The header first: the file's bytes are read only for a picture worth decoding.
    if (!in || !checkPngHeader(header, sizeof header, width, height, why)) {
        why = why.empty() ? "cannot read the file" : why;
        return nullptr;
    }
    std::vector<unsigned char> bytes(header, header + sizeof header);
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return decodePicture(bytes.data(), bytes.size(), why);
}

} // namespace engine
