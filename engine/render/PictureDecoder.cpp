#include "engine/render/PictureDecoder.h"

#include "engine/core/Assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

SDL_Surface* decodePicture(const unsigned char* bytes, std::size_t size, std::string& why) {
    int width = 0;
    int height = 0;
    if (!checkPngHeader(bytes, size, width, height, why)) {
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
