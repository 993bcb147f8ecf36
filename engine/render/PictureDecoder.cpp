#include "engine/render/PictureDecoder.h"

#include "engine/core/Assets.h"
#include "engine/core/FileRead.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <webp/decode.h>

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

const char* webpFault(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return "out of memory";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return "a WebP feature the game does not read (an animation?)";
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return "the file is cut short";
    default:
        return "the picture's data is damaged";
    }
}

SDL_Surface* decodePng(const unsigned char* bytes, std::size_t size, std::string& why) {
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

/// A WebP straight into the ARGB surface the renderer takes, with unpremultiplied alpha as
/// SDL blends it: no second copy or conversion as for a PNG.
SDL_Surface* decodeWebP(const unsigned char* bytes, std::size_t size, int width, int height,
                        std::string& why) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        why = "cannot decode: the WebP decoder does not match its header";
        return nullptr;
    }
    VP8StatusCode status = WebPGetFeatures(bytes, size, &config.input);
    if (status != VP8_STATUS_OK) {
        why = std::string("cannot decode: ") + webpFault(status);
        return nullptr;
    }
    if (config.input.has_animation) {
        why = "cannot decode: an animated WebP";
        return nullptr;
    }
    if (config.input.width != width || config.input.height != height) {
        why = "cannot decode: the header's size is not the picture's";
        return nullptr;
    }
    SDL_Surface* argb =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!argb) {
        why = std::string("cannot decode: ") + SDL_GetError();
        return nullptr;
    }
    // ARGB8888 is a 32-bit word: its bytes in memory are B, G, R, A on a little-endian machine.
    config.output.colorspace = SDL_BYTEORDER == SDL_LIL_ENDIAN ? MODE_BGRA : MODE_ARGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = static_cast<std::uint8_t*>(argb->pixels);
    config.output.u.RGBA.stride = argb->pitch;
    config.output.u.RGBA.size = static_cast<std::size_t>(argb->pitch) * argb->h;
    status = WebPDecode(bytes, size, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        why = std::string("cannot decode: ") + webpFault(status);
        SDL_FreeSurface(argb);
        return nullptr;
    }
    return argb;
}

} // namespace

SDL_Surface* decodePicture(const unsigned char* bytes, std::size_t size, std::string& why) {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
    if (!checkPictureHeader(bytes, size, format, width, height, why)) {
        return nullptr;
    }
    return format == PictureFormat::WebP ? decodeWebP(bytes, size, width, height, why)
                                         : decodePng(bytes, size, why);
}

namespace {

/// Reads a picture file whole, its header checked first: the file's bytes are read only for a
/// picture worth decoding.
bool readPictureFile(const std::filesystem::path& file, std::vector<unsigned char>& bytes,
                     std::string& why) {
    const auto in = openInputFile(file, file_limits::kPicture, why);
    if (!in) {
        return false;
    }
    unsigned char header[kPictureHeaderBytes] = {};
    in->read(reinterpret_cast<char*>(header), sizeof header);
    const auto got = in->bad() ? 0 : static_cast<std::size_t>(in->gcount());
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
    if (got == 0 || !checkPictureHeader(header, got, format, width, height, why)) {
        why = why.empty() ? "cannot read the file" : why;
        return false;
    }
    bytes.assign(header, header + got);
    char piece[64 * 1024];
    while (*in) {
        in->read(piece, sizeof piece);
        bytes.insert(bytes.end(), piece, piece + in->gcount());
    }
    if (in->bad()) {
        why = "cannot read the file";
        return false;
    }
    return true;
}

} // namespace

SDL_Surface* loadPicture(const std::filesystem::path& file, std::string& why) {
    std::vector<unsigned char> bytes;
    if (!readPictureFile(file, bytes, why)) {
        return nullptr;
    }
    return decodePicture(bytes.data(), bytes.size(), why);
}

PictureDecoding::PictureDecoding(std::filesystem::path file, std::uint32_t opaqueFormat)
    : file_(std::move(file)), opaqueFormat_(opaqueFormat) {}

PictureDecoding::~PictureDecoding() {
    if (webp_) {
        WebPIDelete(webp_);
    }
    SDL_FreeSurface(picture_);
}

bool PictureDecoding::inPieces(const std::filesystem::path& file) {
    return file.extension() == ".webp";
}

void PictureDecoding::fail(std::string why) {
    why_ = std::move(why);
    SDL_FreeSurface(picture_);
    picture_ = nullptr;
    done_ = true;
}

bool PictureDecoding::start() {
    started_ = true;
    std::string why;
    if (!readPictureFile(file_, bytes_, why)) {
        fail(why);
        return false;
    }
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
    if (!checkPictureHeader(bytes_.data(), bytes_.size(), format, width, height, why)) {
        fail(why);
        return false;
    }
    WebPBitstreamFeatures features;
    if (format != PictureFormat::WebP ||
        WebPGetFeatures(bytes_.data(), bytes_.size(), &features) != VP8_STATUS_OK ||
        features.has_animation || features.width != width || features.height != height) {
        // Decoded in one piece, where every fault is told as a whole decode tells it.
        picture_ = decodePicture(bytes_.data(), bytes_.size(), why);
        if (!picture_) {
            fail(why);
        }
        done_ = true;
        return false;
    }
    // Without transparency every pixel comes out opaque, and the screen's XRGB layout holds
    // the very bytes of ARGB: decoded straight into it, the picture needs no conversion.
    opaque_ = !features.has_alpha;
    const bool screens = opaque_ && opaqueFormat_ == SDL_PIXELFORMAT_RGB888;
    picture_ = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, 32, screens ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    if (!picture_) {
        fail(std::string("cannot decode: ") + SDL_GetError());
        return false;
    }
    // The same output as a decode in one go (decodeWebP): ARGB words, unpremultiplied alpha.
    webp_ = WebPINewRGB(SDL_BYTEORDER == SDL_LIL_ENDIAN ? MODE_BGRA : MODE_ARGB,
                        static_cast<std::uint8_t*>(picture_->pixels),
                        static_cast<std::size_t>(picture_->pitch) * picture_->h, picture_->pitch);
    if (!webp_) {
        fail("cannot decode: out of memory");
        return false;
    }
    return true;
}

bool PictureDecoding::step(std::chrono::steady_clock::time_point deadline) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    if (!started_ && !start()) {
        seconds_ += std::chrono::duration<double>(Clock::now() - began).count();
        return true;
    }
    // Each call of the decoder starts again the row of blocks the last one stopped inside, so
    // the pieces are as large as the time left lets them be: half of what it would take at
    // the rate seen so far, and at least about a band of 16 rows of a full-screen picture at
    // the game's quality, so that the last piece runs little past the deadline. Without a
    // deadline, all of it at once.
    constexpr std::size_t kLeastPieceBytes = 2048;
    while (!done_) {
        std::size_t piece = bytes_.size();
        if (deadline != Clock::time_point::max()) {
            const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
            const double perByte =
                fed_ > 0
                    ? (seconds_ + std::chrono::duration<double>(Clock::now() - began).count()) /
                          static_cast<double>(fed_)
                    : 0.0;
            piece = perByte > 0.0 && left > 0.0
                        ? std::max(kLeastPieceBytes, static_cast<std::size_t>(left / perByte / 2.0))
                        : kLeastPieceBytes;
        }
        fed_ = std::min(bytes_.size(), fed_ + piece);
        const VP8StatusCode status = WebPIUpdate(webp_, bytes_.data(), fed_);
        if (status == VP8_STATUS_OK) {
            done_ = true;
        } else if (status != VP8_STATUS_SUSPENDED) {
            fail(std::string("cannot decode: ") + webpFault(status));
        } else if (fed_ == bytes_.size()) {
            fail(std::string("cannot decode: ") + webpFault(VP8_STATUS_NOT_ENOUGH_DATA));
        } else if (Clock::now() >= deadline) {
            break;
        }
    }
    if (done_ && webp_) {
        WebPIDelete(webp_);
        webp_ = nullptr;
        bytes_ = {};
    }
    seconds_ += std::chrono::duration<double>(Clock::now() - began).count();
    return done_;
}

SDL_Surface* PictureDecoding::take(std::string& why) {
    SDL_Surface* picture = done_ ? picture_ : nullptr;
    if (picture) {
        picture_ = nullptr;
    } else {
        why = done_ ? why_ : "cannot decode: not decoded yet";
    }
    return picture;
}

} // namespace engine
