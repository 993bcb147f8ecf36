// Picture loading: any bytes as a picture's file (WebP, PNG or neither), checked and decoded
// as the renderer does.
#include "FuzzTarget.h"
#include "engine/render/PictureDecoder.h"

#include <SDL.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    SDL_FreeSurface(engine::decodePicture(data, size, why));
    return 0;
}
