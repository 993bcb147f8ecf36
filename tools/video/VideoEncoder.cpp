#include "VideoEncoder.h"

#include <algorithm>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace bb::video {
namespace {

// FFmpeg reports failure as a negative code; this turns one into an exception carrying the
// library's own text.
void check(int result, const char* what) {
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

} // namespace

VideoEncoder::VideoEncoder(const std::string& path, int width, int height, int fps,
                           const PcmAudio* sound)
    : fps_(fps) {
    av_log_set_level(AV_LOG_WARNING); // the encoder's statistics would flood the build log
    try {
        check(avformat_alloc_output_context2(&format_, nullptr, "mp4", path.c_str()),
              "cannot create the mp4 container");
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (codec == nullptr)
            codec = avcodec_find_encoder(AV_CODEC_ID_H264);
        if (codec == nullptr)
            throw std::runtime_error("no H.264 encoder in this libavcodec");
        stream_ = avformat_new_stream(format_, nullptr);
        codec_ = avcodec_alloc_context3(codec);
        if (stream_ == nullptr || codec_ == nullptr)
            throw std::runtime_error("out of memory setting up the encoder");
        codec_->width = width;
        codec_->height = height;
        codec_->time_base = AVRational{1, fps};
        codec_->framerate = AVRational{fps, 1};
        codec_->pix_fmt = AV_PIX_FMT_YUV420P; // the one layout every hardware decoder plays
        // Key pictures at most every ten seconds: the film is watched from its start and never
        // sought, and each key picture costs several times a predicted one.
        codec_->gop_size = 10 * fps;
        codec_->max_b_frames = 8; // smooth motion is cheapest told from both sides
        codec_->color_range = AVCOL_RANGE_MPEG;
        codec_->colorspace = AVCOL_SPC_BT709;
        codec_->color_primaries = AVCOL_PRI_BT709;
        codec_->color_trc = AVCOL_TRC_BT709;
        if (format_->oformat->flags & AVFMT_GLOBALHEADER)
            codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The film is the largest file of a phone's first visit, so bytes matter more than
        // the seconds a slower preset costs the build. The animation tuning keeps flat colours
        // and hard outlines clean at a quality that shows no loss at phone size.
        av_opt_set(codec_->priv_data, "preset", "veryslow", 0);
        av_opt_set(codec_->priv_data, "tune", "animation", 0);
        av_opt_set(codec_->priv_data, "crf", "30", 0);
        check(avcodec_open2(codec_, codec, nullptr), "cannot open the H.264 encoder");
        check(avcodec_parameters_from_context(stream_->codecpar, codec_), "codec parameters");
        stream_->time_base = codec_->time_base;

        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (frame_ == nullptr || packet_ == nullptr)
            throw std::runtime_error("out of memory allocating a frame");
        frame_->format = codec_->pix_fmt;
        frame_->width = width;
        frame_->height = height;
        check(av_frame_get_buffer(frame_, 0), "cannot allocate the frame");

        scaler_ = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                                 SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (scaler_ == nullptr)
            throw std::runtime_error("cannot set up the colour conversion");
        // Full-range RGB in, limited-range BT.709 out, matching what the stream declares.
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(scaler_, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);

        if (sound != nullptr && sound->frames() > 0)
            openSound(*sound);

        check(avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE), "cannot open the output");
        AVDictionary* options = nullptr;
        // Index at the front, so players can start before reading the whole file.
        av_dict_set(&options, "movflags", "+faststart", 0);
        const int written = avformat_write_header(format_, &options);
        av_dict_free(&options);
        check(written, "cannot write the mp4 header");
    } catch (...) {
        release();
        throw;
    }
}

VideoEncoder::~VideoEncoder() {
    release();
}

void VideoEncoder::openSound(const PcmAudio& sound) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (codec == nullptr)
        throw std::runtime_error("no AAC encoder in this libavcodec");
    soundStream_ = avformat_new_stream(format_, nullptr);
    soundCodec_ = avcodec_alloc_context3(codec);
    if (soundStream_ == nullptr || soundCodec_ == nullptr)
        throw std::runtime_error("out of memory setting up the sound encoder");
    soundCodec_->sample_fmt = AV_SAMPLE_FMT_FLTP; // the built-in AAC encoder's only format
    soundCodec_->sample_rate = sound.sampleRate;
    av_channel_layout_default(&soundCodec_->ch_layout, sound.channels);
    // Whooshes, thumps and a chord under a crowd: 48 kbit/s a channel keeps them clean.
    soundCodec_->bit_rate = 48000 * sound.channels;
    soundCodec_->time_base = AVRational{1, sound.sampleRate};
    if (format_->oformat->flags & AVFMT_GLOBALHEADER)
        soundCodec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(soundCodec_, codec, nullptr), "cannot open the AAC encoder");
    check(avcodec_parameters_from_context(soundStream_->codecpar, soundCodec_),
          "sound codec parameters");
    soundStream_->time_base = soundCodec_->time_base;
    soundFrame_ = av_frame_alloc();
    if (soundFrame_ == nullptr)
        throw std::runtime_error("out of memory allocating a sound frame");
    soundFrame_->format = soundCodec_->sample_fmt;
    soundFrame_->sample_rate = soundCodec_->sample_rate;
    soundFrame_->nb_samples = soundCodec_->frame_size;
    check(av_channel_layout_copy(&soundFrame_->ch_layout, &soundCodec_->ch_layout),
          "sound channel layout");
    check(av_frame_get_buffer(soundFrame_, 0), "cannot allocate the sound frame");
    sound_ = &sound;
}

// Encodes sound up to sample frame `end`, leaving a remainder too short for a whole encoder frame
// to the next call unless `last` is set. With 1024-sample frames, 48000 Hz and 30 fps, the first
// picture gives end 1600: one frame goes out and 576 samples wait. The second gives 3200, so two
// more go out and 128 wait.
void VideoEncoder::encodeSound(std::size_t end, bool last) {
    end = std::min(end, sound_->frames());
    const auto frameSize = static_cast<std::size_t>(soundCodec_->frame_size);
    // Every frame but the last must be a whole encoder frame.
    while (soundPos_ < end && (end - soundPos_ >= frameSize || last)) {
        const std::size_t count = std::min(frameSize, end - soundPos_);
        // The encoder may still hold a reference to the previous contents; in that case this gives
        // the frame a fresh buffer.
        check(av_frame_make_writable(soundFrame_), "sound frame not writable");
        soundFrame_->nb_samples = static_cast<int>(count);
        for (int c = 0; c < sound_->channels; ++c) {
            auto* plane = reinterpret_cast<float*>(soundFrame_->data[c]);
            // Splits interleaved samples into one plane per channel: in stereo, sample frame 5 of
            // channel 1 is samples[11].
            for (std::size_t i = 0; i < count; ++i)
                plane[i] = sound_->samples[(soundPos_ + i) * sound_->channels + c];
        }
        soundFrame_->pts = static_cast<std::int64_t>(soundPos_);
        soundPos_ += count;
        send(soundCodec_, soundStream_, soundFrame_);
    }
}

// Computed from the total picture count, with the division last, so rounding never builds up. At
// 44100 Hz and 24 fps, one picture gives 1837 and two give 3675, not 3674.
std::size_t VideoEncoder::soundFramesAt(std::int64_t pictures) const {
    return static_cast<std::size_t>(pictures * sound_->sampleRate / fps_);
}

// Copes with a half-built encoder, since these free functions accept null. The streams belong to
// format_ and go with it, so they are not freed separately.
void VideoEncoder::release() {
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    av_frame_free(&soundFrame_);
    avcodec_free_context(&codec_);
    avcodec_free_context(&soundCodec_);
    sound_ = nullptr;
    if (format_ != nullptr) {
        if (format_->pb != nullptr)
            avio_closep(&format_->pb);
        avformat_free_context(format_);
        format_ = nullptr;
    }
}

void VideoEncoder::addFrame(const std::uint8_t* bgra, int stride) {
    if (finished_)
        throw std::logic_error("frame added after finish()");
    check(av_frame_make_writable(frame_), "frame not writable");
    const std::uint8_t* const source[] = {bgra};
    const int sourceStride[] = {stride};
    // Rows are found by stride, so the source may have padding at the end of each row.
    sws_scale(scaler_, source, sourceStride, 0, codec_->height, frame_->data, frame_->linesize);
    frame_->pts = nextPts_++;
    send(codec_, stream_, frame_);
    // Keep the sound level with the pictures so the muxer can interleave as it goes.
    if (sound_ != nullptr)
        encodeSound(soundFramesAt(nextPts_), false);
}

// Hands one frame to an encoder and writes out whatever packets are ready, which may be none or
// several. A null frame starts the drain.
void VideoEncoder::send(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    check(avcodec_send_frame(codec, frame), "encoding a frame");
    while (true) {
        const int result = avcodec_receive_packet(codec, packet_);
        // EAGAIN means the encoder wants more input; EOF means a drain is complete. Neither is an
        // error.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        check(result, "receiving a packet");
        // With a stream base of 1/15360, picture 3 at 30 fps moves from pts 3 to 1536.
        av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        const int written = av_interleaved_write_frame(format_, packet_);
        av_packet_unref(packet_);
        check(written, "writing a packet");
    }
}

void VideoEncoder::finish() {
    if (finished_)
        return;
    // Set before the work starts, so a call that throws is not repeated by a later one.
    finished_ = true;
    // The sound ends with the pictures: anything longer is cut, so frames decide the length.
    if (sound_ != nullptr) {
        // Lets the short final frame through: 10 pictures at 30 fps and 48000 Hz make 16000
        // samples, which is 15 frames of 1024 and one of 640.
        encodeSound(soundFramesAt(nextPts_), true);
        send(soundCodec_, soundStream_, nullptr);
    }
    send(codec_, stream_, nullptr); // a null frame drains the encoder's look-ahead
    // The mp4 index lists every packet, so both encoders must be empty by now.
    check(av_write_trailer(format_), "writing the mp4 trailer");
}

} // namespace bb::video
