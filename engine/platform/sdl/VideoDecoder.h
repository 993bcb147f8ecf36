// Reads a video file with libavformat/libavcodec: its pictures in order as YUV 4:2:0 planes
// with their times, and the samples of its first sound track as interleaved floats. At the
// end of the file the decoders are drained with an empty packet, since they hold the last
// few pictures back until told that nothing more is coming.
//
// The game is built against FFmpeg's headers but not linked to its libraries: linked, the
// dynamic loader would pull in their ~170 shared objects at every start (about 50 ms) for a
// film of a few seconds, and a machine without them could not start the game at all. They are
// opened (FfmpegLibrary) only when a film is about to play, so a missing library or function
// costs the film only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

/// FFmpeg's functions the decoder calls, resolved from the opened libraries (VideoDecoder.cpp).
struct FfmpegApi;

/// The file names FFmpeg's libraries are opened by, one per library.
struct FfmpegLibraryNames {
    std::string util;
    std::string codec;
    std::string format;
    std::string scale;

    /// The sonames of the FFmpeg the game was built against (libavformat.so.59 and so on, the
    /// names Debian's runtime packages install): a library of another major version lays its
    /// structures out differently and must not be opened in its place.
    static FfmpegLibraryNames builtAgainst();
};

/// FFmpeg's opened libraries and their function table. Once opened they stay open for the rest
/// of the run: FFmpeg keeps state of its own (codec tables, log callbacks) that is not made to
/// be unloaded.
class FfmpegLibrary {
  public:
    /// Opens the named libraries and resolves every function the decoder calls; null with
    /// `error` naming the library that is missing or the function it lacks.
    static std::shared_ptr<const FfmpegLibrary> open(const FfmpegLibraryNames& names,
                                                     std::string& error);
    /// The libraries of builtAgainst(), opened on the first call; later calls give the same
    /// library, or the same error, without trying again.
    static std::shared_ptr<const FfmpegLibrary> shared(std::string& error);

    FfmpegLibrary();
    ~FfmpegLibrary();
    FfmpegLibrary(const FfmpegLibrary&) = delete;
    FfmpegLibrary& operator=(const FfmpegLibrary&) = delete;

    const FfmpegApi& api() const { return *api_; }

  private:
    std::unique_ptr<FfmpegApi> api_;
};

/// One decoded picture; the planes stay valid until the next call to VideoDecoder::next.
struct VideoPicture {
    const std::uint8_t* planes[3] = {nullptr, nullptr, nullptr}; ///< Y, U, V
    int pitches[3] = {0, 0, 0};
    /// Seconds from the start of the video at which the picture is due.
    double seconds = 0.0;
};

class VideoDecoder {
  public:
    /// A decoder calling the functions of `library`, which it keeps alive.
    explicit VideoDecoder(std::shared_ptr<const FfmpegLibrary> library);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens the file's video stream and, if there is one, its sound. False with `error` set
    /// if the file cannot be read or has no picture the decoder understands.
    bool open(const std::string& file, std::string& error);

    /// Decodes the next picture; false once every picture has come out. Sound decoded on the
    /// way is appended to `sound`.
    bool next(VideoPicture& picture, std::vector<float>& sound);

    int width() const { return width_; }
    int height() const { return height_; }
    /// The width the picture is shown at, with the file's pixel aspect ratio applied.
    int displayWidth() const { return displayWidth_; }
    /// Pictures per second (30 when the file does not say).
    double frameRate() const { return frameRate_; }
    /// Pictures the container says the stream has; 0 when it does not say.
    std::int64_t containerFrames() const { return containerFrames_; }
    /// 0 when the file has no sound track (or none that can be decoded).
    int soundRate() const { return soundRate_; }
    int soundChannels() const { return soundChannels_; }

  private:
    bool openSound();
    /// Takes every finished sound frame out of the sound decoder.
    void receiveSound(std::vector<float>& sound);
    void fillPicture(VideoPicture& picture);

    std::shared_ptr<const FfmpegLibrary> library_;
    const FfmpegApi& av_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* sound_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVFrame* soundFrame_ = nullptr;
    AVFrame* converted_ = nullptr; ///< pictures of other pixel formats, as YUV 4:2:0
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int videoStream_ = -1;
    int soundStream_ = -1;
    bool draining_ = false;
    int width_ = 0;
    int height_ = 0;
    int displayWidth_ = 0;
    double frameRate_ = 30.0;
    std::int64_t containerFrames_ = 0;
    std::int64_t picturesOut_ = 0;
    int soundRate_ = 0;
    int soundChannels_ = 0;
};

} // namespace engine
