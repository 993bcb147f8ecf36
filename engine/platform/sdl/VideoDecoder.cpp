/*
 * Loads FFmpeg's libraries at run time into a table of function pointers and decodes films through
 * that table. Loading is all or nothing: one missing library or function closes what was opened
 * and yields no library. A VideoDecoder shares ownership of the library, needs a successful open()
 * first, and then gives one picture per next() call. next() asks the video decoder for a picture
 * and feeds it packets from the file until one comes out, decoding the sound packets it meets on
 * the way.
 */
#include "engine/platform/sdl/VideoDecoder.h"

#include "engine/core/FileRead.h"

#include <dlfcn.h>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {

// Each function is named and typed as FFmpeg declares it, so the decoder's calls read as
// FFmpeg's own.
struct FfmpegApi {
    // libavutil
    decltype(&::av_strerror) av_strerror = nullptr;
    // decltype only reads the declared type and never uses the function itself, so these lines
    // create no link dependency on the library.
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    decltype(&::av_frame_unref) av_frame_unref = nullptr;
    decltype(&::av_frame_get_buffer) av_frame_get_buffer = nullptr;
    decltype(&::av_rescale) av_rescale = nullptr;
    decltype(&::av_sample_fmt_is_planar) av_sample_fmt_is_planar = nullptr;
    decltype(&::av_get_packed_sample_fmt) av_get_packed_sample_fmt = nullptr;
    // libavcodec
    decltype(&::avcodec_find_decoder) avcodec_find_decoder = nullptr;
    decltype(&::avcodec_get_name) avcodec_get_name = nullptr;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    decltype(&::av_packet_unref) av_packet_unref = nullptr;
    // libavformat
    decltype(&::avformat_open_input) avformat_open_input = nullptr;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
    decltype(&::avformat_close_input) avformat_close_input = nullptr;
    decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
    decltype(&::av_guess_sample_aspect_ratio) av_guess_sample_aspect_ratio = nullptr;
    decltype(&::av_guess_frame_rate) av_guess_frame_rate = nullptr;
    decltype(&::av_read_frame) av_read_frame = nullptr;
    // libswscale
    decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
    decltype(&::sws_scale) sws_scale = nullptr;
    decltype(&::sws_freeContext) sws_freeContext = nullptr;
};

namespace {

// soname("avutil", 57) gives "libavutil.so.57".
std::string soname(const char* stem, int major) {
    return std::string("lib") + stem + ".so." + std::to_string(major);
}

/// The libraries opened so far; closed again unless every function was found.
class Handles {
  public:
    Handles() = default;
    // A copy would close the same handles a second time.
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    // Runs on every early return of FfmpegLibrary::open(). After keep() the list is empty and
    // nothing is closed.
    ~Handles() {
        for (void* handle : handles_) {
            dlclose(handle);
        }
    }

    void* open(const std::string& name, std::string& error) {
        // RTLD_NOW binds all symbols here, so a library that cannot be completed fails now and not
        // in the middle of a film. RTLD_LOCAL keeps its symbols out of the lookup for libraries
        // loaded later.
        void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // dlerror() clears its message when read and may return null, so it is called once and
            // the result tested before use.
            const char* why = dlerror();
            error = why ? why : "cannot open " + name;
            return nullptr;
        }
        handles_.push_back(handle);
        return handle;
    }
    /// Keeps every library open for the rest of the run.
    void keep() { handles_.clear(); }

  private:
    std::vector<void*> handles_;
};

/// Looks `name` up in `library` into `slot`; false with `error` set if it is not there.
template <typename Function>
bool resolve(void* library, const std::string& libraryName, const char* name, Function& slot,
             std::string& error) {
    // dlsym() knows nothing of types, so the cast is right only if `name` and `slot` mean the same
    // function. BB_RESOLVE makes both from one word.
    slot = reinterpret_cast<Function>(dlsym(library, name));
    if (!slot) {
        error = libraryName + " has no function " + name;
        return false;
    }
    return true;
}

std::string errorText(const FfmpegApi& av, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, text, sizeof text);
    return text;
}

// The caller owns the returned context and must free it with avcodec_free_context. On failure the
// result is null, with `error` set and nothing left allocated.
AVCodecContext* openDecoder(const FfmpegApi& av, const AVStream& stream, std::string& error) {
    const AVCodec* codec = av.avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        error = std::string("no decoder for ") + av.avcodec_get_name(stream.codecpar->codec_id);
        return nullptr;
    }
    AVCodecContext* context = av.avcodec_alloc_context3(codec);
    // A failed allocation becomes a negative result too, so every failure after this point shares
    // one clean-up path; avcodec_free_context accepts a null context.
    int result = context ? av.avcodec_parameters_to_context(context, stream.codecpar) : -1;
    if (result >= 0) {
        // Tells the decoder the unit of the packets' timestamps; it has to be known before the
        // decoder is opened.
        context->pkt_timebase = stream.time_base;
        result = av.avcodec_open2(context, codec, nullptr);
    }
    if (result < 0) {
        error = "cannot start the decoder: " + errorText(av, result);
        av.avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

/// One sample of any of ffmpeg's sample formats as a float in -1..1.
float sampleAt(const std::uint8_t* base, int index, AVSampleFormat packed) {
    // The caller passes the packed counterpart of the frame's format, so planar formats need no
    // cases of their own.
    switch (packed) {
    case AV_SAMPLE_FMT_FLT:
        return reinterpret_cast<const float*>(base)[index];
    case AV_SAMPLE_FMT_DBL:
        return static_cast<float>(reinterpret_cast<const double*>(base)[index]);
    case AV_SAMPLE_FMT_S16:
        return reinterpret_cast<const std::int16_t*>(base)[index] / 32768.0f;
    case AV_SAMPLE_FMT_S32:
        // Divided as double, since a float cannot hold every 32-bit value exactly; only the result
        // is narrowed.
        return static_cast<float>(reinterpret_cast<const std::int32_t*>(base)[index] /
                                  2147483648.0);
    case AV_SAMPLE_FMT_U8:
        // Unsigned samples rest at 128: 0 becomes -1, 128 becomes 0 and 255 becomes about 0.992.
        return (base[index] - 128) / 128.0f;
    default:
        // A format not listed gives silence, yet still one value per sample, so the sound keeps
        // its length.
        return 0.0f;
    }
}

} // namespace

FfmpegLibraryNames FfmpegLibraryNames::builtAgainst() {
    // The order must match the fields of FfmpegLibraryNames: util, codec, format, scale.
    return {soname("avutil", LIBAVUTIL_VERSION_MAJOR), soname("avcodec", LIBAVCODEC_VERSION_MAJOR),
            soname("avformat", LIBAVFORMAT_VERSION_MAJOR),
            soname("swscale", LIBSWSCALE_VERSION_MAJOR)};
}

std::shared_ptr<const FfmpegLibrary> FfmpegLibrary::open(const FfmpegLibraryNames& names,
                                                         std::string& error) {
    Handles handles;
    // libavutil first: the others need it, and a missing one is named as itself.
    void* util = handles.open(names.util, error);
    // Each library is tried only if the one before it opened. So `error` keeps the message of the
    // first failure, and testing the last handle covers all four.
    void* codec = util ? handles.open(names.codec, error) : nullptr;
    void* format = codec ? handles.open(names.format, error) : nullptr;
    void* scale = format ? handles.open(names.scale, error) : nullptr;
    if (!scale) {
        return nullptr;
    }
    auto library = std::make_shared<FfmpegLibrary>();
    FfmpegApi& a = *library->api_;
    const std::string& u = names.util;
    const std::string& c = names.codec;
    const std::string& f = names.format;
    const std::string& s = names.scale;
// Builds the looked-up name and the table slot from the same word, so the two cannot drift apart.
// A function added to FfmpegApi also needs a line below, or its pointer stays null.
#define BB_RESOLVE(lib, libName, function) resolve(lib, libName, #function, a.function, error)
    // The && chain stops at the first function not found, which is the one `error` then names.
    const bool complete =
        BB_RESOLVE(util, u, av_strerror) && BB_RESOLVE(util, u, av_frame_alloc) &&
        BB_RESOLVE(util, u, av_frame_free) && BB_RESOLVE(util, u, av_frame_unref) &&
        BB_RESOLVE(util, u, av_frame_get_buffer) && BB_RESOLVE(util, u, av_rescale) &&
        BB_RESOLVE(util, u, av_sample_fmt_is_planar) &&
        BB_RESOLVE(util, u, av_get_packed_sample_fmt) &&
        BB_RESOLVE(codec, c, avcodec_find_decoder) && BB_RESOLVE(codec, c, avcodec_get_name) &&
        BB_RESOLVE(codec, c, avcodec_alloc_context3) &&
        BB_RESOLVE(codec, c, avcodec_parameters_to_context) &&
        BB_RESOLVE(codec, c, avcodec_open2) && BB_RESOLVE(codec, c, avcodec_free_context) &&
        BB_RESOLVE(codec, c, avcodec_send_packet) && BB_RESOLVE(codec, c, avcodec_receive_frame) &&
        BB_RESOLVE(codec, c, av_packet_alloc) && BB_RESOLVE(codec, c, av_packet_free) &&
        BB_RESOLVE(codec, c, av_packet_unref) && BB_RESOLVE(format, f, avformat_open_input) &&
        BB_RESOLVE(format, f, avformat_find_stream_info) &&
        BB_RESOLVE(format, f, avformat_close_input) && BB_RESOLVE(format, f, av_find_best_stream) &&
        BB_RESOLVE(format, f, av_guess_sample_aspect_ratio) &&
        BB_RESOLVE(format, f, av_guess_frame_rate) && BB_RESOLVE(format, f, av_read_frame) &&
        BB_RESOLVE(scale, s, sws_getCachedContext) && BB_RESOLVE(scale, s, sws_scale) &&
        BB_RESOLVE(scale, s, sws_freeContext);
#undef BB_RESOLVE
    if (!complete) {
        return nullptr;
    }
    // Only now may the handles be let go: before this, leaving the function must close the
    // libraries, and from here on the table points into them.
    handles.keep();
    return library;
}

std::shared_ptr<const FfmpegLibrary> FfmpegLibrary::shared(std::string& error) {
    static std::once_flag once;
    static std::shared_ptr<const FfmpegLibrary> library;
    static std::string failure;
    // Threads arriving during the first call wait for it to finish. The outcome, library or
    // failure text, is kept in statics, so a failed load is not repeated.
    std::call_once(once, [] { library = open(FfmpegLibraryNames::builtAgainst(), failure); });
    // After a successful load `failure` is empty, so this also clears whatever the caller had in
    // `error`.
    error = failure;
    return library;
}

// Constructor and destructor are defined here because the header only declares FfmpegApi, and
// unique_ptr needs the full type to create and delete it.
FfmpegLibrary::FfmpegLibrary() : api_(std::make_unique<FfmpegApi>()) {}

FfmpegLibrary::~FfmpegLibrary() = default;

// `library` must not be null. av_ refers to the table inside library_, so library_ has to stay
// declared before av_: members are initialised in that order.
VideoDecoder::VideoDecoder(std::shared_ptr<const FfmpegLibrary> library)
    : library_(std::move(library)), av_(library_->api()) {}

// library_ is destroyed only after this body, so the table can still be used here. The free
// functions accept null pointers, so a decoder whose open() failed halfway, or was never called,
// is cleaned up the same way.
VideoDecoder::~VideoDecoder() {
    av_.sws_freeContext(scaler_);
    av_.av_packet_free(&packet_);
    av_.av_frame_free(&converted_);
    av_.av_frame_free(&soundFrame_);
    av_.av_frame_free(&frame_);
    av_.avcodec_free_context(&sound_);
    av_.avcodec_free_context(&video_);
    av_.avformat_close_input(&format_);
}

bool VideoDecoder::open(const std::string& file, std::string& error) {
    // The library opens the file itself, and would wait on a FIFO for ever.
    if (!checkInputFile(file, file_limits::kFilm, error)) {
        return false;
    }
    // With format_ null FFmpeg allocates the context itself; if opening fails it frees it and
    // leaves the pointer null.
    int result = av_.avformat_open_input(&format_, file.c_str(), nullptr, nullptr);
    if (result < 0) {
        error = errorText(av_, result);
        return false;
    }
    // Reads some packets ahead to learn what the header does not tell, such as the picture size in
    // some formats. FFmpeg buffers them, so av_read_frame still delivers them later.
    result = av_.avformat_find_stream_info(format_, nullptr);
    if (result < 0) {
        error = "cannot read the streams: " + errorText(av_, result);
        return false;
    }
    videoStream_ = av_.av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoStream_ < 0) {
        error = "no picture in the file";
        return false;
    }
    AVStream* stream = format_->streams[videoStream_];
    video_ = openDecoder(av_, *stream, error);
    if (!video_ || video_->width <= 0 || video_->height <= 0) {
        // openDecoder() has already given its reason when it returns null, and that text is kept.
        error = error.empty() ? "the picture has no size" : error;
        return false;
    }
    width_ = video_->width;
    height_ = video_->height;
    const AVRational aspect = av_.av_guess_sample_aspect_ratio(format_, stream, nullptr);
    // An unknown aspect has a zero in it and leaves the width alone. With pixels of 16:15 a width
    // of 720 is shown as 768.
    displayWidth_ = aspect.num > 0 && aspect.den > 0
                        ? static_cast<int>(av_.av_rescale(width_, aspect.num, aspect.den))
                        : width_;
    const AVRational rate = av_.av_guess_frame_rate(format_, stream, nullptr);
    // Without a usable rate the default stays, so fillPicture() can divide by frameRate_.
    if (rate.num > 0 && rate.den > 0) {
        frameRate_ = av_q2d(rate);
    }
    containerFrames_ = stream->nb_frames;
    frame_ = av_.av_frame_alloc();
    packet_ = av_.av_packet_alloc();
    if (!frame_ || !packet_) {
        error = "out of memory";
        return false;
    }
    // The result is ignored because a film may be silent. It comes after the video stream is
    // chosen, since the search for sound refers to it.
    openSound();
    return true;
}

bool VideoDecoder::openSound() {
    // Passing the video stream makes FFmpeg prefer sound that belongs to the same programme in
    // files that carry several.
    soundStream_ =
        av_.av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, videoStream_, nullptr, 0);
    if (soundStream_ < 0) {
        return false;
    }
    std::string ignored;
    sound_ = openDecoder(av_, *format_->streams[soundStream_], ignored);
    soundFrame_ = sound_ ? av_.av_frame_alloc() : nullptr;
    if (!sound_ || !soundFrame_ || sound_->sample_rate <= 0 || sound_->ch_layout.nb_channels <= 0) {
        // A film without its sound track still plays; the sound is a bonus.
        av_.avcodec_free_context(&sound_);
        // With no stream index and no decoder, next() passes over the file's sound packets, and
        // soundRate() and soundChannels() stay 0.
        soundStream_ = -1;
        return false;
    }
    soundRate_ = sound_->sample_rate;
    soundChannels_ = sound_->ch_layout.nb_channels;
    return true;
}

void VideoDecoder::receiveSound(std::vector<float>& sound) {
    // One packet may hold several frames or none yet, so this runs until the decoder has nothing
    // more to give.
    while (av_.avcodec_receive_frame(sound_, soundFrame_) == 0) {
        const int channels = soundFrame_->ch_layout.nb_channels;
        const auto format = static_cast<AVSampleFormat>(soundFrame_->format);
        const bool planar = av_.av_sample_fmt_is_planar(format) != 0;
        const AVSampleFormat packed = av_.av_get_packed_sample_fmt(format);
        // The caller reads the samples as interleaved at a fixed channel count. A frame with
        // another count would shift all channels after it, so it is left out.
        if (channels == soundChannels_) {
            for (int i = 0; i < soundFrame_->nb_samples; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // Planar sound has one plane per channel, packed sound a single one. For
                    // sample 3 of the second stereo channel that is plane 1, index 3, or plane 0,
                    // index 3 * 2 + 1 = 7.
                    const std::uint8_t* base = soundFrame_->extended_data[planar ? c : 0];
                    sound.push_back(sampleAt(base, planar ? i : i * channels + c, packed));
                }
            }
        }
        av_.av_frame_unref(soundFrame_);
    }
}

void VideoDecoder::fillPicture(VideoPicture& picture) {
    const auto format = static_cast<AVPixelFormat>(frame_->format);
    const AVFrame* shown = frame_;
    // These pictures are handed on without copying. Both formats lay their planes out alike, and
    // the size must match because callers rely on width() and height() for the whole film.
    const bool direct = (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) &&
                        frame_->width == width_ && frame_->height == height_;
    if (!direct) {
        // Any other layout or size goes through swscale into one YUV 4:2:0 picture of the
        // stream's size, so the window's texture never changes.
        if (!converted_) {
            converted_ = av_.av_frame_alloc();
            converted_->format = AV_PIX_FMT_YUV420P;
            converted_->width = width_;
            converted_->height = height_;
            av_.av_frame_get_buffer(converted_, 0);
        }
        // Returns the same scaler while size and format stay the same; otherwise it frees the old
        // one and makes another. The result must therefore be stored back into scaler_.
        scaler_ = av_.sws_getCachedContext(scaler_, frame_->width, frame_->height, format, width_,
                                           height_, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                           nullptr, nullptr);
        if (scaler_ && converted_->data[0]) {
            av_.sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height,
                          converted_->data, converted_->linesize);
        }
        shown = converted_;
    }
    for (int p = 0; p < 3; ++p) {
        // Only pointers are passed on. A pitch may be larger than the plane's width because FFmpeg
        // pads its rows, so rows must be stepped by pitch.
        picture.planes[p] = shown->data[p];
        picture.pitches[p] = shown->linesize[p];
    }
    const AVStream* stream = format_->streams[videoStream_];
    const std::int64_t stamp = frame_->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) {
        // Without a timestamp the time comes from the count: at 25 pictures per second the third
        // one has picturesOut_ = 2 and is due at 0.08 s.
        picture.seconds = static_cast<double>(picturesOut_) / frameRate_;
    } else {
        // Some files do not start at zero, so the stream's start is taken off. With a time base of
        // 1/90000, a start of 900 and a stamp of 4500, the picture is due at 3600/90000 = 0.04 s.
        const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        picture.seconds = static_cast<double>(stamp - start) * av_q2d(stream->time_base);
    }
    // Pictures with a timestamp are counted too, so the fallback above is right when only some
    // lack one.
    ++picturesOut_;
}

bool VideoDecoder::next(VideoPicture& picture, std::vector<float>& sound) {
    if (!video_) {
        return false;
    }
    for (;;) {
        // Lets go of the previous picture's buffers, which ends the life of the planes given out
        // for it.
        av_.av_frame_unref(frame_);
        // Asks before feeding: the decoder may still hold pictures from earlier packets, and it
        // reorders them, so one packet in does not mean one picture out.
        const int received = av_.avcodec_receive_frame(video_, frame_);
        if (received == 0) {
            fillPicture(picture);
            return true;
        }
        // EAGAIN means the decoder wants another packet. While draining there is none left to
        // give, so any result but a picture ends the film.
        if (received != AVERROR(EAGAIN) || draining_) {
            return false; // drained, or the decoder failed for good
        }
        // Any negative result counts as the end, a read error as well as the end of the file, so
        // the pictures already decoded still come out.
        if (av_.av_read_frame(format_, packet_) < 0) {
            // End of file: the empty packet tells the decoders to hand out what they hold.
            draining_ = true;
            av_.avcodec_send_packet(video_, nullptr);
            if (sound_) {
                av_.avcodec_send_packet(sound_, nullptr);
                // The sound decoder is emptied completely here, as no later pass comes back to it.
                // Its last samples may therefore arrive with a picture due earlier.
                receiveSound(sound);
            }
            continue;
        }
        if (packet_->stream_index == videoStream_) {
            // A damaged packet costs a picture, not the film: its error is not fatal.
            av_.avcodec_send_packet(video_, packet_);
        } else if (packet_->stream_index == soundStream_ && sound_) {
            // Taking the frames out after each packet leaves the sound decoder ready to accept the
            // next.
            if (av_.avcodec_send_packet(sound_, packet_) == 0) {
                receiveSound(sound);
            }
        }
        // av_read_frame hands over a reference that must be released for every packet, including
        // those of streams not used here. The decoders keep a reference of their own to what they
        // still need.
        av_.av_packet_unref(packet_);
    }
}

} // namespace engine
