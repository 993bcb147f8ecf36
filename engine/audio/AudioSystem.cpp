/*
 * Keeps a list of started players and turns it into one AudioFrame per draw. A start adds a player
 * through track, settleAll drops those that are gone, stopped or ended, and draw copies the
 * audible rest into frame_ for the mixer. The settling at the top of draw must stay there: the
 * loop after it uses each link without a null check.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioMixer.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioMixer> mixer) {
    setMixer(std::move(mixer));
}

void AudioSystem::setMixer(std::unique_ptr<AudioMixer> mixer) {
    // mixer_ is never left null, so mixer() and draw can dereference it unchecked.
    mixer_ = mixer ? std::move(mixer) : std::make_unique<HeadlessAudioMixer>();
}

void AudioSystem::track(AudioSource& source) {
    // No earlier link is looked for, so a caller must test tracked_ first, or the player would
    // reach the mixer as two voices.
    source.tracked_ = true;
    tracked_.emplace_back(&source);
}

void AudioSystem::settleAll(double now) {
    // Removed players have empty links; stopped and finished ones are dropped until played again.
    auto stillPlaying = [now](const Link<AudioSource>& link) {
        AudioSource* source = link.get();
        if (!source) {
            return false;
        }
        source->settle(now);
        if (!source->playing_) {
            // Cleared together with the link, so that a later start can have the player tracked
            // again.
            source->tracked_ = false;
            return false;
        }
        return true;
    };
    tracked_.erase(std::stable_partition(tracked_.begin(), tracked_.end(), stillPlaying),
                   tracked_.end());
}

void AudioSystem::afterUpdate(EngineContext& engine) {
    settleAll(engine.world().now());
}

void AudioSystem::draw(EngineContext& engine) {
    const double now = engine.world().now();
    settleAll(now);
    frame_.voices.clear();
    frame_.muted = muted_;
    frame_.gameTime = now;
    frame_.frameTime = engine.time().deltaTime;
    for (const auto& link : tracked_) {
        AudioSource* source = link.get();
        // A hidden object's player keeps its state on game time but is not heard; an object
        // about to be removed is silent from now on.
        const Object& owner = source->object();
        if (!owner.activeInHierarchy() || owner.removalRequested()) {
            continue;
        }
        VoiceState voice;
        voice.playId = source->playId();
        voice.clip = source->clip;
        voice.position = source->positionAt(now);
        // The clamp comes before the gain: a volume of 1.5 on a bus at 0.5 gives 0.5, not 0.75.
        voice.volume = std::clamp(source->volume, 0.0f, 1.0f) * busGain(source->bus);
        voice.loop = source->loop;
        frame_.voices.push_back(voice);
    }
    mixer_->update(frame_);
}

void AudioSystem::setBusGain(const std::string& bus, float gain) {
    // NaN is caught first because std::clamp would hand it back unchanged.
    busGains_[bus] = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

float AudioSystem::busGain(const std::string& bus) const {
    auto it = busGains_.find(bus);
    return it == busGains_.end() ? 1.0f : it->second;
}

} // namespace engine
