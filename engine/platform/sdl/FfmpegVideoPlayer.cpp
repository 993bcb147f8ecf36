#include "engine/platform/sdl/FfmpegVideoPlayer.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlAudioMixer.h"
#include "engine/platform/sdl/VideoDecoder.h"
#include "engine/runtime/Engine.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {

double nowMilliseconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

/// True for the presses that skip a film: only new ones, made after it started.
bool isSkipPress(const SDL_Event& e, Uint32 since) {
    switch (e.type) {
    case SDL_KEYDOWN:
        return !e.key.repeat && e.key.timestamp > since;
    case SDL_MOUSEBUTTONDOWN:
        return e.button.which != SDL_TOUCH_MOUSEID && e.button.timestamp > since;
    case SDL_FINGERDOWN:
        return e.tfinger.timestamp > since;
    case SDL_CONTROLLERBUTTONDOWN:
        return e.cbutton.timestamp > since;
    default:
        return false;
    }
}

} // namespace

FfmpegVideoPlayer::FfmpegVideoPlayer(Engine& engine, SDL_Renderer* renderer)
    : engine_(engine), renderer_(renderer), loadLibrary_(&FfmpegLibrary::shared) {}

FfmpegVideoPlayer::~FfmpegVideoPlayer() = default;

FfmpegVideoPlayer::PixelRect FfmpegVideoPlayer::fillRect(int width, int height, int outWidth,
                                                         int outHeight) {
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) {
        return {0, 0, std::max(outWidth, 0), std::max(outHeight, 0)};
    }
    const double scale =
        std::max(static_cast<double>(outWidth) / width, static_cast<double>(outHeight) / height);
    // Rounding must never leave a one-pixel gap along the side that fits exactly.
    const int w = std::max(outWidth, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(outHeight, static_cast<int>(std::lround(height * scale)));
    return {(outWidth - w) / 2, (outHeight - h) / 2, w, h};
}

bool FfmpegVideoPlayer::play(const std::string& file) {
    last_ = Playback{};
    last_.file = file;
    const std::filesystem::path given(file);
    const std::filesystem::path path =
        given.is_absolute() ? given : engine_.assets().root() / given;
    std::string error;
    std::shared_ptr<const FfmpegLibrary> library = loadLibrary_(error);
    if (!library) {
        // The same as a film that cannot be read: the caller goes on as after its end.
        logWarning("video: FFmpeg's libraries cannot be loaded (" + error + "), '" + file +
                   "' skipped");
        return false;
    }
    VideoDecoder decoder(std::move(library));
    error = "no file named";
    if (file.empty() || !decoder.open(path.string(), error)) {
        logWarning("video: cannot open '" + path.string() + "': " + error + ", skipped");
        return false;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING,
                          decoder.width(), decoder.height());
    if (!texture) {
        logWarning("video: cannot show '" + path.string() + "': " + SDL_GetError() + ", skipped");
        return false;
    }
    last_.opened = true;
    last_.containerFrames = decoder.containerFrames();
    // The game's letterboxed logical screen is switched off: the film fills the real window.
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalWidth, &logicalHeight);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SdlAudioMixer* mixer = findMixer_ ? findMixer_() : nullptr;
    if (mixer && !mixer->beginStream(decoder.soundRate(), decoder.soundChannels())) {
        mixer = nullptr;
    }
    startTicks_ = SDL_GetTicks();
    run(decoder, texture, mixer);
    if (mixer) {
        mixer->endStream();
    }
    SDL_DestroyTexture(texture);
    SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
    for (SDL_Event& e : keptEvents_) {
        SDL_PushEvent(&e);
    }
    keptEvents_.clear();
    // Keys and fingers let go while the game was held must not stay down in its input.
    engine_.input().releaseAll();
    return true;
}

void FfmpegVideoPlayer::run(VideoDecoder& decoder, SDL_Texture* texture, SdlAudioMixer* sound) {
    std::vector<float> samples;
    VideoPicture picture;
    const double frameMs = 1000.0 / decoder.frameRate();
    double clockStart = 0.0;
    double firstSeconds = 0.0;
    double due = 0.0;
    bool droppedLast = false;
    while (decoder.next(picture, samples)) {
        if (sound) {
            sound->queueStream(samples.data(), samples.size());
        }
        samples.clear();
        if (last_.picturesDecoded++ == 0) {
            firstSeconds = picture.seconds;
            clockStart = nowMilliseconds();
            if (sound) {
                sound->startStream();
            }
        }
        due = clockStart + (picture.seconds - firstSeconds) * 1000.0;
        if (!waitUntil(due)) {
            last_.skipped = true;
            return;
        }
        // A picture already a frame late is dropped so the film keeps its pace, but never
        // two in a row, so a slow machine still sees it move.
        const bool late = nowMilliseconds() - due > frameMs && last_.picturesShown > 0;
        if (late && !droppedLast) {
            droppedLast = true;
            continue;
        }
        droppedLast = false;
        show(texture, picture, decoder.displayWidth(), decoder.height());
    }
    // The last picture stays up for its own frame time.
    if (!waitUntil(due + frameMs)) {
        last_.skipped = true;
    }
}

void FfmpegVideoPlayer::show(SDL_Texture* texture, const VideoPicture& picture, int displayWidth,
                             int height) {
    SDL_UpdateYUVTexture(texture, nullptr, picture.planes[0], picture.pitches[0], picture.planes[1],
                         picture.pitches[1], picture.planes[2], picture.pitches[2]);
    int outWidth = 0;
    int outHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
    const PixelRect fill = fillRect(displayWidth, height, outWidth, outHeight);
    const SDL_Rect where{fill.x, fill.y, fill.w, fill.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture, nullptr, &where);
    SDL_RenderPresent(renderer_);
    ++last_.picturesShown;
}

bool FfmpegVideoPlayer::pumpEvents() {
    bool goOn = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            engine_.requestQuit();
            goOn = false;
            break;
        case SDL_WINDOWEVENT:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // The window backend still has to see these (focus, minimising, pads).
            keptEvents_.push_back(e);
            break;
        default:
            goOn = goOn && !isSkipPress(e, startTicks_);
            break;
        }
    }
    return goOn;
}

bool FfmpegVideoPlayer::waitUntil(double due) {
    for (;;) {
        if (!pumpEvents()) {
            return false;
        }
        const double rest = due - nowMilliseconds();
        if (rest < 1.0) {
            return true;
        }
        // Short naps keep a tap answered within a few milliseconds.
        SDL_Delay(static_cast<Uint32>(std::min(rest, 5.0)));
    }
}

} // namespace engine
