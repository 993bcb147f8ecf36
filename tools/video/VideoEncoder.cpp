#include "VideoEncoder.h"

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace bb::video {
namespace {

void check(int result, const char* what) {
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

} // namespace

VideoEncoder::VideoEncoder(const std::string& path, int width, int height, int fps) {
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
        codec_->gop_size = fps;
        codec_->max_b_frames = 2;
        codec_->color_range = AVCOL_RANGE_MPEG;
        codec_->colorspace = AVCOL_SPC_BT709;
        codec_->color_primaries = AVCOL_PRI_BT709;
        codec_->color_trc = AVCOL_TRC_BT709;
        if (format_->oformat->flags & AVFMT_GLOBALHEADER)
            codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(codec_->priv_data, "preset", "fast", 0); // build time matters more than bytes
        av_opt_set(codec_->priv_data, "crf", "20", 0);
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

void VideoEncoder::release() {
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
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
    sws_scale(scaler_, source, sourceStride, 0, codec_->height, frame_->data, frame_->linesize);
    frame_->pts = nextPts_++;
    send(frame_);
}

void VideoEncoder::send(AVFrame* frame) {
    check(avcodec_send_frame(codec_, frame), "encoding a frame");
    while (true) {
        const int result = avcodec_receive_packet(codec_, packet_);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        check(result, "receiving a packet");
        av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        const int written = av_interleaved_write_frame(format_, packet_);
        av_packet_unref(packet_);
        check(written, "writing a packet");
    }
}

void VideoEncoder::finish() {
    if (finished_)
        return;
    finished_ = true;
    send(nullptr); // a null frame drains the encoder's look-ahead
    check(av_write_trailer(format_), "writing the mp4 trailer");
}

} // namespace bb::video
