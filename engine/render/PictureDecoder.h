// Decoding pictures for the renderer. The size in a picture's header is checked before any
// pixel is decoded, so a small file that claims a huge picture costs nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SDL_Surface;
struct WebPIDecoder;

namespace engine {

/// Decodes a PNG or a WebP held in memory into a 32-bit ARGB surface (the caller frees it), or
/// returns null with `why` set if it is neither, is larger than the engine draws, or is
/// damaged.
SDL_Surface* decodePicture(const unsigned char* bytes, std::size_t size, std::string& why);

/// Reads a picture file and decodes it as above.
SDL_Surface* loadPicture(const std::filesystem::path& file, std::string& why);

/// A picture file decoded a piece at a time, so that a large picture can be spread over the
/// spare time of several frames instead of holding one frame for all of it. A WebP is decoded a
/// band of rows at a time by libwebp's incremental decoder, which gives the very pixels of a
/// decode in one go; a PNG is decoded whole in its first piece. The file is read in the first.
class PictureDecoding {
  public:
    /// `opaqueFormat`: the 32-bit layout for a WebP without transparency, decoded straight
    /// into it (SDL_PIXELFORMAT_RGB888, the screen's, or the usual ARGB8888); any other picture
    /// comes as `decodePicture` gives it.
    explicit PictureDecoding(std::filesystem::path file, std::uint32_t opaqueFormat = 0);
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    /// Whether files of this name are decoded in more than one piece.
    static bool inPieces(const std::filesystem::path& file);

    /// Decodes pieces until `deadline` has passed, at least one; true once the picture is
    /// whole or has failed (then `take` says which).
    bool step(std::chrono::steady_clock::time_point deadline);
    /// The decoded picture (the caller frees it), or null with `why` set; once `step` has
    /// returned true.
    SDL_Surface* take(std::string& why);
    /// Whether the file says the picture has no transparency (every pixel opaque).
    bool opaque() const { return opaque_; }
    /// Seconds spent in `step` so far.
    double seconds() const { return seconds_; }

  private:
    bool start();
    void fail(std::string why);

    std::filesystem::path file_;
    std::vector<unsigned char> bytes_;
    std::size_t fed_ = 0;
    std::uint32_t opaqueFormat_ = 0;
    bool opaque_ = false;
    WebPIDecoder* webp_ = nullptr;
    SDL_Surface* picture_ = nullptr;
    std::string why_;
    bool started_ = false;
    bool done_ = false;
    double seconds_ = 0.0;
};

} // namespace engine
