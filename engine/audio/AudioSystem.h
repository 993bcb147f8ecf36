// The audio module's frame system: follows every audio player that has been started, ends
// one-shots whose length has passed in game time, and tells the mixer once per frame which
// voices should be heard.
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Link.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

class AudioSystem : public EngineSystem {
  public:
    /// A system with the given mixer (the silent headless one when null).
    explicit AudioSystem(std::unique_ptr<AudioMixer> mixer = nullptr);

    /// Ends finished clips. Players keep their state on game time, so this only makes the
    /// state explicit; isPlaying() is already exact before it runs.
    void afterUpdate(EngineContext& engine) override;
    /// Hands the mixer this frame's voices. Done at the very end of the frame so that clips
    /// started by delayed calls and routines reach the mixer at position 0, not one frame late.
    void draw(EngineContext& engine) override;

    /// Replaces the mixer (the device backend installs itself here).
    void setMixer(std::unique_ptr<AudioMixer> mixer);
    AudioMixer& mixer() const { return *mixer_; }

    /// Master mute: players go on playing on game time, the mixer is told to stay silent.
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    /// The gain (0..1, clamped) of every player whose `bus` is `bus`; a bus never set is 1.
    /// Gains outlive scene loads, like the player's settings they come from.
    void setBusGain(const std::string& bus, float gain);
    float busGain(const std::string& bus) const;

    /// Starts following a player; AudioSource::play calls this.
    void track(AudioSource& source);
    /// Players followed right now (playing, or ended and not yet noticed).
    std::size_t trackedCount() const { return tracked_.size(); }

  private:
    void settleAll(double now);

    std::unique_ptr<AudioMixer> mixer_;
    std::vector<Link<AudioSource>> tracked_;
    AudioFrame frame_;
    bool muted_ = false;
    std::map<std::string, float> busGains_;
};

} // namespace engine
