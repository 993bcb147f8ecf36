#pragma once

#include "WavReader.h"

#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace bb::video {

/// Encodes 32-bit BGRA frames (cairo's pixel layout) into an H.264 yuv420p MP4, the format
/// every platform's video player accepts, with an optional AAC sound track.
class VideoEncoder {
  public:
    /// Opens `path` for a `width` x `height` video at `fps` frames per second. With `sound`,
    /// that audio plays along from the first frame, cut to the pictures' length; it must
    /// outlive the encoder.
    /// Throws std::runtime_error when an encoder or the file cannot be set up.
    VideoEncoder(const std::string& path, int width, int height, int fps,
                 const PcmAudio* sound = nullptr);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    /// Converts and encodes one frame; `stride` is the byte length of a row of `bgra`.
    void addFrame(const std::uint8_t* bgra, int stride);

    /// Drains the encoder (the last frames sit in its look-ahead until then) and closes the
    /// file. Must be called once after the last frame.
    void finish();

  private:
    void openSound(const PcmAudio& sound);
    void encodeSound(std::size_t end, bool last);
    std::size_t soundFramesAt(std::int64_t pictures) const;
    void send(AVCodecContext* codec, AVStream* stream, AVFrame* frame);
    void release();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    std::int64_t nextPts_ = 0;
    int fps_ = 30;
    const PcmAudio* sound_ = nullptr;
    AVCodecContext* soundCodec_ = nullptr;
    AVStream* soundStream_ = nullptr;
    AVFrame* soundFrame_ = nullptr;
    std::size_t soundPos_ = 0; // sample frames already encoded
    bool finished_ = false;
};

} // namespace bb::video
