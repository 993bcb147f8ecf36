/*
 * Tracks playback as a start time on the game clock, so the position is worked out from the
 * current time when asked and nothing has to advance it each frame. While stopped, startPosition_
 * holds where the next play begins. settle writes a finished or wrapped clip back into the fields,
 * while isPlaying, time and positionAt reach their answers without changing them. Each start or
 * jump takes a new playId_.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Game time is a sum of float frame times; a tolerance far below one sample keeps a clip whose
// length is a whole number of frames from playing one frame too long through rounding.
constexpr double kEndTolerance = 1e-6;

// The first id is 1, so the 0 that a VoiceState starts with is not handed out.
std::uint64_t nextPlayId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

} // namespace

void AudioSource::reflect(TypeBuilder<AudioSource> t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("bus", &AudioSource::bus)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop);
}

void AudioSource::awake() {
    if (playOnAwake) {
        play();
    }
}

double AudioSource::now() const {
    const World* w = object().world();
    return w ? w->now() : 0.0;
}

// A missing or zero-length clip counts as ended even when looping, which also keeps settle and
// positionAt from dividing by zero.
bool AudioSource::endedAt(double at) const {
    const float length = clip ? clip->length() : 0.0f;
    if (length <= 0.0f) {
        return true;
    }
    return !loop && elapsed(at) >= length - kEndTolerance;
}

void AudioSource::settle(double at) {
    if (!playing_) {
        return;
    }
    if (endedAt(at)) {
        playing_ = false;
        startPosition_ = 0.0;
        return;
    }
    const double length = clip->length();
    if (loop && elapsed(at) >= length) {
        // Moves the start forward by whole passes: with length 2 and 5 seconds elapsed it adds 4,
        // leaving 1 second into the current pass.
        startedAt_ += std::floor(elapsed(at) / length) * length;
    }
}

void AudioSource::startAt(double position) {
    playing_ = true;
    // Backdates the start so the elapsed time equals position: at time 10, position 3 gives a
    // start of 7.
    startedAt_ = now() - position;
    playId_ = nextPlayId();
    if (!tracked_) {
        World* w = object().world();
        if (w && w->hasEngine()) {
            if (auto* system = w->context().system<AudioSystem>()) {
                system->track(*this);
            }
        }
    }
}

void AudioSource::play() {
    if (!clip) {
        logOnce("audio-no-clip:" + object().path(), LogLevel::Warning,
                "audio player on '" + object().path() + "' was told to play without a clip");
        return;
    }
    const double position = startPosition_;
    startPosition_ = 0.0;
    startAt(position);
    // A start position at the very end stops a clip that does not loop at once, and wraps a
    // looping one to 0.
    settle(now());
}

void AudioSource::stop() {
    playing_ = false;
    startPosition_ = 0.0;
}

bool AudioSource::isPlaying() const {
    return playing_ && !endedAt(now());
}

float AudioSource::time() const {
    return static_cast<float>(positionAt(now()));
}

double AudioSource::positionAt(double at) const {
    if (!playing_) {
        return startPosition_;
    }
    if (endedAt(at)) {
        return 0.0;
    }
    const double e = elapsed(at);
    return loop ? std::fmod(e, static_cast<double>(clip->length())) : e;
}

void AudioSource::setTime(float seconds) {
    const double length = clip ? clip->length() : 0.0;
    const double position = std::clamp(static_cast<double>(seconds), 0.0, length);
    const double at = now();
    // Must come before the playing_ test below: a clip that has already run out becomes stopped
    // here, so the new position is only stored for the next play.
    settle(at);
    startPosition_ = position;
    if (playing_) {
        startedAt_ = at - position;
        playId_ = nextPlayId();
        settle(at);
    }
}

void AudioSource::setClip(const AudioClip* newClip) {
    stop();
    clip = newClip;
}

void AudioSource::setLoop(bool shouldLoop) {
    // Settling folds a loop's start into the pass that is playing, so turning looping off
    // lets that pass play to its end.
    settle(now());
    loop = shouldLoop;
}

void AudioSource::setVolume(float newVolume) {
    volume = std::clamp(newVolume, 0.0f, 1.0f);
}

} // namespace engine
