#include "engine/platform/sdl/SdlAudioMixer.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/QuietAlsa.h"

#include <SDL.h>
#include <algorithm>
#include <string>

namespace engine {
namespace {

/// Device buffer in frames: 512 at 44100 Hz is 11.6 ms, small enough that the cursors stay
/// well inside the resync window of the mixer and large enough not to starve.
constexpr Uint16 kBufferFrames = 512;

/// How far past a voice's position its clip is decoded, in seconds. A long clip is decoded as
/// it plays: starting a song costs a quarter of a second of decoding, not the whole song, and
/// each frame after that decodes about one frame's worth. The margin is many device buffers
/// and a slow frame or two, so the device never reads past what is decoded.
constexpr double kDecodeAheadSeconds = 0.25;

} // namespace

struct SdlAudioCallback {
    static void SDLCALL fill(void* self, Uint8* out, int bytes) {
        // SDL holds the device lock while it calls this, so neither the voice list nor the
        // film's stream can change under us.
        auto* mixer = static_cast<SdlAudioMixer*>(self);
        if (mixer->stream_) {
            int got = mixer->streamStarted_ ? SDL_AudioStreamGet(mixer->stream_, out, bytes) : 0;
            got = got < 0 ? 0 : got;
            SDL_memset(out + got, 0, static_cast<std::size_t>(bytes - got));
            return;
        }
        const int frames = bytes / static_cast<int>(2 * sizeof(float));
        mixer->mixer_.mix(reinterpret_cast<float*>(out), frames);
    }
};

SdlAudioMixer::SdlAudioMixer(const Assets& assets) : assets_(assets) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo(std::string("no sound: ") + SDL_GetError());
        return;
    }
    audioInitialised_ = true;
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioCallback::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    {
        const QuietAlsa quiet;
        // No changes allowed: SDL converts to whatever the hardware wants, so the mixer always
        // works in one format.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device_ == 0) {
        logInfo(std::string("no sound device, playing silently: ") + SDL_GetError());
        return;
    }
    logInfo(std::string("sound through ") + SDL_GetCurrentAudioDriver());
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioMixer::~SdlAudioMixer() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (stream_) {
        SDL_FreeAudioStream(stream_);
    }
    if (audioInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioMixer::update(const AudioFrame& frame) {
    if (device_ == 0) {
        return;
    }
    // Reading and decoding a file is slow and allocates: it happens here, on the main thread,
    // before the voice reaches the audio thread, which then only reads samples already in
    // memory (the decoded part of a clip still being decoded: see SoftwareMixer).
    heard_.voices.clear();
    heard_.muted = frame.muted;
    heard_.gameTime = frame.gameTime;
    heard_.frameTime = frame.frameTime;
    for (const VoiceState& voice : frame.voices) {
        if (!voice.clip || unreadable_.count(voice.clip)) {
            continue;
        }
        const AudioClip& clip = *voice.clip;
        const double until = (voice.position + kDecodeAheadSeconds) * clip.sampleRate;
        const auto need = static_cast<std::uint32_t>(std::clamp(until, 0.0, double(clip.frames)));
        if (!assets_.loadSamples(clip, need) || clip.samples.empty()) {
            unreadable_.insert(voice.clip);
            continue;
        }
        heard_.voices.push_back(voice);
    }
    SDL_LockAudioDevice(device_);
    mixer_.follow(heard_);
    SDL_UnlockAudioDevice(device_);
    if (resumeOnNextFrame_) {
        resumeOnNextFrame_ = false;
        SDL_PauseAudioDevice(device_, 0);
    }
}

bool SdlAudioMixer::devicePlaying() const {
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

void SdlAudioMixer::hold(bool held) {
    if (held == held_) {
        return;
    }
    held_ = held;
    if (device_ == 0) {
        return;
    }
    if (held) {
        resumeOnNextFrame_ = false;
        SDL_PauseAudioDevice(device_, 1);
    } else {
        resumeOnNextFrame_ = true;
    }
}

bool SdlAudioMixer::beginStream(int rate, int channels) {
    if (device_ == 0 || rate <= 0 || channels <= 0) {
        return false;
    }
    // SDL converts the film's rate and channels to the device's.
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), rate,
                                                 AUDIO_F32SYS, 2, kOutputRate);
    if (!stream) {
        logInfo(std::string("the film plays without sound: ") + SDL_GetError());
        return false;
    }
    SDL_LockAudioDevice(device_);
    if (stream_) {
        SDL_FreeAudioStream(stream_);
    }
    stream_ = stream;
    streamStarted_ = false;
    SDL_UnlockAudioDevice(device_);
    resumeOnNextFrame_ = false;
    if (!held_) {
        SDL_PauseAudioDevice(device_, 0);
    }
    return true;
}

void SdlAudioMixer::queueStream(const float* samples, std::size_t count) {
    if (device_ == 0 || count == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    if (stream_) {
        SDL_AudioStreamPut(stream_, samples, static_cast<int>(count * sizeof(float)));
    }
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioMixer::startStream() {
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    streamStarted_ = true;
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioMixer::endStream() {
    if (device_ == 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    SDL_AudioStream* stream = stream_;
    stream_ = nullptr;
    streamStarted_ = false;
    SDL_UnlockAudioDevice(device_);
    if (stream) {
        SDL_FreeAudioStream(stream);
        // The voices stood still through the film: the next frame puts them back on game
        // time before the device plays them again.
        SDL_PauseAudioDevice(device_, 1);
        resumeOnNextFrame_ = !held_;
    }
}

} // namespace engine
