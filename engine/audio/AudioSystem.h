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

    /// While a player of `under` is heard, every player of `bus` is scaled by `gain` as well
    /// (0..1): the music dips under a voice line. The dip comes in the frame the first such
    /// player is heard (the device glides into it over a few milliseconds) and lifts back
    /// linearly over `releaseSeconds` of game time after the last one ends, so the music
    /// does not jump up between two lines. A bus may dip under several others; the deepest
    /// dip holds. Like the gains, the rules outlive scene loads.
    void setDucking(const std::string& bus, const std::string& under, float gain,
                    float releaseSeconds);
    /// How far `bus` is dipped right now (1: not at all).
    float duckGain(const std::string& bus) const;

    /// Starts following a player; AudioSource::play calls this.
    void track(AudioSource& source);
    /// Players followed right now (playing, or ended and not yet noticed).
    std::size_t trackedCount() const { return tracked_.size(); }

  private:
    struct Ducking {
        std::string bus;
        std::string under;
        float gain = 1.0f;
        float releaseSeconds = 0.0f;
        float now = 1.0f; ///< the dip at the last frame handed over
    };

    void settleAll(double now);
    /// Whether a player is heard this frame: on a shown object that is not being removed.
    static bool heard(const AudioSource& source);
    /// Moves every dip on by one frame of `seconds`, from which buses are heard now.
    void updateDucking(float seconds);

    std::unique_ptr<AudioMixer> mixer_;
    std::vector<Link<AudioSource>> tracked_;
    AudioFrame frame_;
    bool muted_ = false;
    std::map<std::string, float> busGains_;
    std::vector<Ducking> duckings_;
};

} // namespace engine
