// An audio player on an object: plays one clip at a time, once or in a loop.
//
// The playing state lives on game time, not on a sound device: a clip counts as playing from
// the moment play() is called until its length has passed in game time, and a loop until it is
// stopped. So headless runs, tests and a machine without sound see exactly the same "is
// playing" answers as the game with a sound card. The device only listens (see AudioMixer).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <string>

namespace engine {

struct AudioClip;

class AudioSource : public Component {
  public:
    /// The clip to play. Set it from data; at run time use setClip, which also stops the
    /// clip that is playing.
    const AudioClip* clip = nullptr;
    /// Start again from the beginning at the end of the clip, until stopped.
    bool loop = false;
    /// 0..1; values outside are clamped when mixed.
    float volume = 1.0f;
    /// Start playing when the object is first shown.
    bool playOnAwake = false;
    /// The group it is heard in ("music", "effects", "voice"…): the audio system scales every
    /// player of a group by that group's gain, so the player's own volume stays as set.
    std::string bus;

    void awake() override;

    /// Starts the clip, cutting off whatever this player was playing. It starts at the position
    /// last given to setTime, or at the beginning if none was given since the player last
    /// started, stopped or reached its end. Without a clip nothing happens (logged once).
    void play();
    /// Stops at once; the next play starts at the beginning.
    void stop();
    /// True from play() until the clip's length has passed in game time (a loop: until
    /// stopped). A clip of zero length never plays.
    bool isPlaying() const;
    /// The play position in seconds: where the playing clip is, or where the next play starts.
    float time() const;
    /// Moves the play position (clamped to the clip): a playing clip jumps there, a stopped
    /// one starts there on the next play().
    void setTime(float seconds);
    /// Stops the player and changes its clip.
    void setClip(const AudioClip* newClip);
    /// Turning looping off lets the current pass play to its end.
    void setLoop(bool shouldLoop);
    void setVolume(float newVolume);

    /// Identifies the current run of the clip; changes on every start and every jump.
    std::uint64_t playId() const { return playId_; }

    static void reflect(TypeBuilder<AudioSource> t);

  private:
    friend class AudioSystem;

    /// Game time now (0 while the component is not in a running world).
    double now() const;
    /// Seconds since the position-0 moment of the current run.
    double elapsed(double at) const { return at - startedAt_; }
    bool endedAt(double at) const;
    /// The play position at game time `at`, in seconds.
    double positionAt(double at) const;
    /// Ends a finished one-shot and folds a loop's start forward, so the state is exact
    /// before every change and the numbers stay small in long loops.
    void settle(double at);
    void startAt(double position);

    bool playing_ = false;
    /// Game time at which the current run was (or would have been) at position 0.
    double startedAt_ = 0.0;
    /// Where the next play() starts.
    double startPosition_ = 0.0;
    std::uint64_t playId_ = 0;
    /// Whether the audio system already follows this player.
    bool tracked_ = false;
};

} // namespace engine
