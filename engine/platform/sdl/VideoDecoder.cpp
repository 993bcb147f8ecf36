#include "engine/platform/sdl/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

AVCodecContext* openDecoder(const AVStream& stream, std::string& error) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        error = std::string("no decoder for ") + avcodec_get_name(stream.codecpar->codec_id);
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    int result = context ? avcodec_parameters_to_context(context, stream.codecpar) : -1;
    if (result >= 0) {
        context->pkt_timebase = stream.time_base;
        result = avcodec_open2(context, codec, nullptr);
    }
    if (result < 0) {
        error = "cannot start the decoder: " + errorText(result);
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

/// One sample of any of ffmpeg's sample formats as a float in -1..1.
float sampleAt(const std::uint8_t* base, int index, AVSampleFormat packed) {
    switch (packed) {
    case AV_SAMPLE_FMT_FLT:
        return reinterpret_cast<const float*>(base)[index];
    case AV_SAMPLE_FMT_DBL:
        return static_cast<float>(reinterpret_cast<const double*>(base)[index]);
    case AV_SAMPLE_FMT_S16:
        return reinterpret_cast<const std::int16_t*>(base)[index] / 32768.0f;
    case AV_SAMPLE_FMT_S32:
        return static_cast<float>(reinterpret_cast<const std::int32_t*>(base)[index] /
                                  2147483648.0);
    case AV_SAMPLE_FMT_U8:
        return (base[index] - 128) / 128.0f;
    default:
        return 0.0f;
    }
}

} // namespace

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() {
    sws_freeContext(scaler_);
    av_packet_free(&packet_);
    av_frame_free(&converted_);
    av_frame_free(&soundFrame_);
    av_frame_free(&frame_);
    avcodec_free_context(&sound_);
    avcodec_free_context(&video_);
    avformat_close_input(&format_);
}

bool VideoDecoder::open(const std::string& file, std::string& error) {
    int result = avformat_open_input(&format_, file.c_str(), nullptr, nullptr);
    if (result < 0) {
        error = errorText(result);
        return false;
    }
    result = avformat_find_stream_info(format_, nullptr);
    if (result < 0) {
        error = "cannot read the streams: " + errorText(result);
        return false;
    }
    videoStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoStream_ < 0) {
        error = "no picture in the file";
        return false;
    }
    AVStream* stream = format_->streams[videoStream_];
    video_ = openDecoder(*stream, error);
    if (!video_ || video_->width <= 0 || video_->height <= 0) {
        error = error.empty() ? "the picture has no size" : error;
        return false;
    }
    width_ = video_->width;
    height_ = video_->height;
    const AVRational aspect = av_guess_sample_aspect_ratio(format_, stream, nullptr);
    displayWidth_ = aspect.num > 0 && aspect.den > 0
                        ? static_cast<int>(av_rescale(width_, aspect.num, aspect.den))
                        : width_;
    const AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
    if (rate.num > 0 && rate.den > 0) {
        frameRate_ = av_q2d(rate);
    }
    containerFrames_ = stream->nb_frames;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) {
        error = "out of memory";
        return false;
    }
    openSound();
    return true;
}

bool VideoDecoder::openSound() {
    soundStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, videoStream_, nullptr, 0);
    if (soundStream_ < 0) {
        return false;
    }
    std::string ignored;
    sound_ = openDecoder(*format_->streams[soundStream_], ignored);
    soundFrame_ = sound_ ? av_frame_alloc() : nullptr;
    if (!sound_ || !soundFrame_ || sound_->sample_rate <= 0 || sound_->ch_layout.nb_channels <= 0) {
        // A film without its sound track still plays; the sound is a bonus.
        avcodec_free_context(&sound_);
        soundStream_ = -1;
        return false;
    }
    soundRate_ = sound_->sample_rate;
    soundChannels_ = sound_->ch_layout.nb_channels;
    return true;
}

void VideoDecoder::receiveSound(std::vector<float>& sound) {
    while (avcodec_receive_frame(sound_, soundFrame_) == 0) {
        const int channels = soundFrame_->ch_layout.nb_channels;
        const auto format = static_cast<AVSampleFormat>(soundFrame_->format);
        const bool planar = av_sample_fmt_is_planar(format) != 0;
        const AVSampleFormat packed = av_get_packed_sample_fmt(format);
        if (channels == soundChannels_) {
            for (int i = 0; i < soundFrame_->nb_samples; ++i) {
                for (int c = 0; c < channels; ++c) {
                    const std::uint8_t* base = soundFrame_->extended_data[planar ? c : 0];
                    sound.push_back(sampleAt(base, planar ? i : i * channels + c, packed));
                }
            }
        }
        av_frame_unref(soundFrame_);
    }
}

void VideoDecoder::fillPicture(VideoPicture& picture) {
    const auto format = static_cast<AVPixelFormat>(frame_->format);
    const AVFrame* shown = frame_;
    const bool direct = (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) &&
                        frame_->width == width_ && frame_->height == height_;
    if (!direct) {
        // Any other layout or size goes through swscale into one YUV 4:2:0 picture of the
        // stream's size, so the window's texture never changes.
        if (!converted_) {
            converted_ = av_frame_alloc();
            converted_->format = AV_PIX_FMT_YUV420P;
            converted_->width = width_;
            converted_->height = height_;
            av_frame_get_buffer(converted_, 0);
        }
        scaler_ =
            sws_getCachedContext(scaler_, frame_->width, frame_->height, format, width_, height_,
                                 AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler_ && converted_->data[0]) {
            sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, converted_->data,
                      converted_->linesize);
        }
        shown = converted_;
    }
    for (int p = 0; p < 3; ++p) {
        picture.planes[p] = shown->data[p];
        picture.pitches[p] = shown->linesize[p];
    }
    const AVStream* stream = format_->streams[videoStream_];
    const std::int64_t stamp = frame_->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) {
        picture.seconds = static_cast<double>(picturesOut_) / frameRate_;
    } else {
        const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        picture.seconds = static_cast<double>(stamp - start) * av_q2d(stream->time_base);
    }
    ++picturesOut_;
}

bool VideoDecoder::next(VideoPicture& picture, std::vector<float>& sound) {
    if (!video_) {
        return false;
    }
    for (;;) {
        av_frame_unref(frame_);
        const int received = avcodec_receive_frame(video_, frame_);
        if (received == 0) {
            fillPicture(picture);
            return true;
        }
        if (received != AVERROR(EAGAIN) || draining_) {
            return false; // drained, or the decoder failed for good
        }
        if (av_read_frame(format_, packet_) < 0) {
            // End of file: the empty packet tells the decoders to hand out what they hold.
            draining_ = true;
            avcodec_send_packet(video_, nullptr);
            if (sound_) {
                avcodec_send_packet(sound_, nullptr);
                receiveSound(sound);
            }
            continue;
        }
        if (packet_->stream_index == videoStream_) {
            // A damaged packet costs a picture, not the film: its error is not fatal.
            avcodec_send_packet(video_, packet_);
        } else if (packet_->stream_index == soundStream_ && sound_) {
            if (avcodec_send_packet(sound_, packet_) == 0) {
                receiveSound(sound);
            }
        }
        av_packet_unref(packet_);
    }
}

} // namespace engine
