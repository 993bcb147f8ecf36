// Reads a video file with libavformat/libavcodec: its pictures in order as YUV 4:2:0 planes
// with their times, and the samples of its first sound track as interleaved floats. At the
// end of the file the decoders are drained with an empty packet, since they hold the last
// few pictures back until told that nothing more is coming.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

/// One decoded picture; the planes stay valid until the next call to VideoDecoder::next.
struct VideoPicture {
    const std::uint8_t* planes[3] = {nullptr, nullptr, nullptr}; ///< Y, U, V
    int pitches[3] = {0, 0, 0};
    /// Seconds from the start of the video at which the picture is due.
    double seconds = 0.0;
};

class VideoDecoder {
  public:
    VideoDecoder();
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
