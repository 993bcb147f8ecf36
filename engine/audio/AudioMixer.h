// The seam between the audio players and whatever makes sound. Every frame the audio system
// hands the mixer the list of voices that should be heard, each with its clip, its play
// position, volume and looping. A device backend mixes samples from that list; the headless
// mixer stays silent. The mixer never changes a player: game time owns the playing state, so
// a run without a sound card behaves exactly like one with.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct AudioClip;

/// One playing audio player, as the mixer should hear it this frame.
struct VoiceState {
    /// Changes whenever the player starts or jumps to a new position, and is never reused,
    /// so a backend keys its read cursors on it: a new id is a new voice starting at
    /// `position`, an id that is missing from the list is a voice to silence.
    std::uint64_t playId = 0;
    const AudioClip* clip = nullptr;
    /// Seconds into the clip, on game time.
    double position = 0.0;
    /// 0..1.
    float volume = 1.0f;
    bool loop = false;
};

/// What the mixer is told once per frame.
struct AudioFrame {
    /// Every player that is playing on a shown object.
    std::vector<VoiceState> voices;
    /// Master mute (e.g. the window is minimised): the voices go on, nothing is heard.
    bool muted = false;
    /// Game time of the frame and its length, in seconds, for backends that smooth drift.
    double gameTime = 0.0;
    float frameTime = 0.0f;
};

class AudioMixer {
  public:
    virtual ~AudioMixer() = default;
    /// Called once per frame, at the end of the frame, on the main thread.
    virtual void update(const AudioFrame& frame) = 0;
};

} // namespace engine
