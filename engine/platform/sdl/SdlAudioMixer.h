// The sound device: an SDL audio device at 44100 Hz stereo float, filled on SDL's audio
// thread by a SoftwareMixer that follows the voices the audio system hands over each frame.
// The voice list is shared with that thread under the device's own lock; clip samples are
// loaded on the main thread before a voice reaches the device. A machine without a sound
// device plays silently: one info line, no error, and the game runs on game time as always.
//
// A film's sound track goes through the same device as a stream (many machines, and SDL's
// dummy driver, open only one device at a time); the game's voices wait meanwhile.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/platform/sdl/SoftwareMixer.h"

#include <cstddef>
#include <cstdint>
#include <set>

struct _SDL_AudioStream;

namespace engine {

class Assets;

class SdlAudioMixer : public AudioMixer {
  public:
    static constexpr int kOutputRate = 44100;

    /// Opens the default audio device; without one the mixer stays silent.
    explicit SdlAudioMixer(const Assets& assets);
    ~SdlAudioMixer() override;
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    /// Loads the samples of new clips, then hands the voices to the device.
    void update(const AudioFrame& frame) override;

    /// Whether a device opened (false: the game plays silently).
    bool hasDevice() const { return device_ != 0; }

    /// Stops the device while nobody should hear the game (window minimised, a video
    /// playing). On release the device waits for the next frame, so every cursor is first put
    /// back on game time and no stale sound leaks out in between.
    void hold(bool held);
    bool held() const { return held_; }
    /// Whether the device is running right now (not held, not waiting for its first frame).
    bool devicePlaying() const;

    /// Switches the device to a film's sound track of `rate` and `channels` (interleaved
    /// float), silent until startStream. The game's voices wait, their cursors standing.
    /// False without a device.
    bool beginStream(int rate, int channels);
    /// Adds samples to the sound track.
    void queueStream(const float* samples, std::size_t count);
    /// Starts the sound track (with the film's first picture).
    void startStream();
    /// Drops what is left of the sound track; the voices come back on the next frame, put
    /// back on game time first.
    void endStream();

  private:
    friend struct SdlAudioCallback;

    const Assets& assets_;
    std::uint32_t device_ = 0; ///< SDL's device id; 0 without a device
    bool audioInitialised_ = false;
    SoftwareMixer mixer_{kOutputRate};
    /// This frame's voices whose samples are in memory.
    AudioFrame heard_;
    /// Clips whose file could not be read: skipped, not read again every frame.
    std::set<const AudioClip*> unreadable_;
    _SDL_AudioStream* stream_ = nullptr; ///< a film's sound track, under the device lock
    bool streamStarted_ = false;
    bool held_ = false;
    bool resumeOnNextFrame_ = false;
};

} // namespace engine
