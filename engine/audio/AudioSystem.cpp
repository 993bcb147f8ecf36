/*
 * Keeps a list of started players and turns it into one frame of voices for the mixer. Both
 * per-frame hooks first settle the list against the world's game time, which drops players that
 * have ended or been removed. draw then moves the dips on and gives the mixer each remaining voice
 * that is heard, with its volume already scaled by bus gain and dip. Bus gains and dip rules are
 * kept by bus name, apart from the players, so they can be set before anything plays.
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
    // Null becomes the headless mixer, so draw can use mixer_ unchecked.
    mixer_ = mixer ? std::move(mixer) : std::make_unique<HeadlessAudioMixer>();
}

void AudioSystem::track(AudioSource& source) {
    // No search for duplicates here: the flag marks a player as listed until settleAll drops it.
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

bool AudioSystem::heard(const AudioSource& source) {
    // A hidden object's player keeps its state on game time but is not heard; an object
    // about to be removed is silent from now on.
    const Object& owner = source.object();
    return owner.activeInHierarchy() && !owner.removalRequested();
}

void AudioSystem::updateDucking(float seconds) {
    for (Ducking& rule : duckings_) {
        // A player at zero volume, on a bus of gain 0 or on a hidden object causes no dip; master
        // mute makes no difference.
        const bool loudPlaying = std::any_of(
            tracked_.begin(), tracked_.end(), [this, &rule](const Link<AudioSource>& l) {
                const AudioSource* source = l.get();
                return source && source->bus == rule.under &&
                       source->volume * busGain(source->bus) > 0.0f && heard(*source);
            });
        if (loudPlaying) {
            rule.now = rule.gain;
        } else if (rule.now < 1.0f) {
            // With gain 0.4, a release of 0.5 s and a frame of 0.1 s, the lift is 0.6 * 0.1 / 0.5
            // = 0.12, so five frames bring the dip back to 1. A release of 0 lifts it at once.
            const float lift =
                rule.releaseSeconds > 0.0f
                    ? (1.0f - rule.gain) * std::max(seconds, 0.0f) / rule.releaseSeconds
                    : 1.0f;
            rule.now = std::min(1.0f, rule.now + lift);
        }
    }
}

void AudioSystem::draw(EngineContext& engine) {
    const double now = engine.world().now();
    // Must come first: a line that just ended no longer holds its dip, and the loop below can use
    // every link without a null check.
    settleAll(now);
    updateDucking(engine.time().deltaTime);
    frame_.voices.clear();
    frame_.muted = muted_;
    frame_.gameTime = now;
    frame_.frameTime = engine.time().deltaTime;
    for (const auto& link : tracked_) {
        AudioSource* source = link.get();
        if (!heard(*source)) {
            continue;
        }
        VoiceState voice;
        voice.playId = source->playId();
        voice.clip = source->clip;
        voice.position = source->positionAt(now);
        voice.volume =
            std::clamp(source->volume, 0.0f, 1.0f) * busGain(source->bus) * duckGain(source->bus);
        voice.loop = source->loop;
        frame_.voices.push_back(voice);
    }
    mixer_->update(frame_);
}

void AudioSystem::setBusGain(const std::string& bus, float gain) {
    // NaN is tested first because clamp would let it through.
    busGains_[bus] = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

float AudioSystem::busGain(const std::string& bus) const {
    auto it = busGains_.find(bus);
    return it == busGains_.end() ? 1.0f : it->second;
}

void AudioSystem::setDucking(const std::string& bus, const std::string& under, float gain,
                             float releaseSeconds) {
    const float clamped = std::isnan(gain) ? 1.0f : std::clamp(gain, 0.0f, 1.0f);
    const float release = std::isnan(releaseSeconds) ? 0.0f : std::max(releaseSeconds, 0.0f);
    for (Ducking& rule : duckings_) {
        if (rule.bus == bus && rule.under == under) {
            rule.gain = clamped;
            rule.releaseSeconds = release;
            // Keeps the dip from lying below the new gain. With a new gain of 1 the lift is 0, so
            // a dip left at 0.3 would never recover.
            rule.now = std::max(rule.now, clamped);
            return;
        }
    }
    duckings_.push_back({bus, under, clamped, release, 1.0f});
}

float AudioSystem::duckGain(const std::string& bus) const {
    float gain = 1.0f;
    for (const Ducking& rule : duckings_) {
        if (rule.bus == bus) {
            // Dips do not multiply: 0.5 and 0.3 give 0.3, not 0.15.
            gain = std::min(gain, rule.now);
        }
    }
    return gain;
}

} // namespace engine
