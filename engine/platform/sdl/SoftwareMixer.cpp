/*
 * Turns a list of playing clips into interleaved stereo floats, one block at a time. follow()
 * rebuilds the voice list from what it is told, carrying cursor and gain over by play id, and
 * mix() then reads and advances those voices. Between two follow() calls the mute flag, volumes
 * and ready counts stay as last told. Both work on voices_, so the calls must not overlap.
 */
#include "engine/platform/sdl/SoftwareMixer.h"

#include "engine/core/Assets.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SoftwareMixer::softClip(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= kKnee) {
        return x;
    }
    // tanh has slope 1 at 0, so the curve joins the straight part without a kink.
    const float room = 1.0f - kKnee;
    // With the knee at 0.75 the room is 0.25, so a sum of 1.0 gives 0.75 + 0.25 * tanh(1), about
    // 0.94.
    const float bent = kKnee + room * std::tanh((magnitude - kKnee) / room);
    return x < 0.0f ? -bent : bent;
}

// Zero for a clip without channels or rate, which makes follow() skip it, so the divisions and
// fmod calls elsewhere never meet a zero. A partial last frame is dropped: 1001 stereo samples
// hold 500 frames.
std::uint32_t SoftwareMixer::usableFrames(const AudioClip& clip) {
    if (clip.channels <= 0 || clip.sampleRate <= 0) {
        return 0;
    }
    const auto loaded = static_cast<std::uint32_t>(clip.samples.size() / clip.channels);
    return std::min(clip.frames, loaded);
}

void SoftwareMixer::place(Voice& voice, double seconds) {
    const double frames = usableFrames(*voice.clip);
    double cursor = std::max(0.0, seconds * voice.clip->sampleRate);
    // fmod by zero would give NaN, hence the length check. At 48000 Hz, 2.5 s into a 1 s loop is
    // 120000 mod 48000, frame 24000.
    if (voice.loop && frames > 0.0) {
        cursor = std::fmod(cursor, frames);
    }
    voice.cursor = cursor;
    voice.ended = !voice.loop && cursor >= frames;
}

double SoftwareMixer::distance(const Voice& voice, double seconds) {
    const double rate = voice.clip->sampleRate;
    double gap = voice.cursor / rate - seconds;
    const double length = usableFrames(*voice.clip) / rate;
    if (voice.loop && length > 0.0) {
        // 0.01 s and 0.99 s into a 1 s loop are 0.02 s apart, not 0.98 s.
        gap = std::remainder(gap, length);
    }
    return std::fabs(gap);
}

void SoftwareMixer::follow(const AudioFrame& frame) {
    muted_ = frame.muted;
    next_.clear();
    for (const VoiceState& told : frame.voices) {
        if (!told.clip || usableFrames(*told.clip) == 0) {
            continue;
        }
        auto known = std::find_if(voices_.begin(), voices_.end(),
                                  [&told](const Voice& v) { return v.playId == told.playId; });
        Voice voice;
        if (known != voices_.end()) {
            voice = *known;
        } else {
            voice.playId = told.playId;
            voice.gain = told.volume;
        }
        // Clip and loop flag are refreshed first because distance() and place() read them.
        voice.clip = told.clip;
        voice.ready = told.clip->readyFrames();
        voice.volume = told.volume;
        voice.loop = told.loop;
        // A new voice has no cursor worth comparing, so it is placed at once. place() also works
        // out `ended` afresh, so a finished voice told to be elsewhere plays again.
        if (known == voices_.end() || distance(voice, told.position) > kResyncSeconds) {
            place(voice, told.position);
        }
        next_.push_back(voice);
    }
    // Voices that were not told again stay behind in the old list, which the next call clears.
    voices_.swap(next_);
}

// Adds to `out` rather than overwriting it, so the buffer must hold zeros or other voices
// beforehand.
void SoftwareMixer::mixVoice(Voice& voice, float* out, int frames) const {
    const AudioClip& clip = *voice.clip;
    const std::uint32_t length = usableFrames(clip);
    const std::uint32_t ready = std::min(voice.ready, length);
    const int channels = clip.channels;
    const std::int16_t* samples = clip.samples.data();
    // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz device moves 0.91875 each time.
    const double step = static_cast<double>(clip.sampleRate) / outputRate_;
    const float scale = (channels > 1 ? 1.0f : kMonoGain) / 32768.0f;
    // At 48000 Hz this is 1/480 per frame, so going from 1.0 to 0.5 takes 240 frames.
    const auto glide = static_cast<float>(1.0 / (kGlideSeconds * outputRate_));
    float level = voice.gain;
    double cursor = voice.cursor;
    for (int i = 0; i < frames; ++i) {
        if (level != voice.volume) {
            level = voice.volume > level ? std::min(voice.volume, level + glide)
                                         : std::max(voice.volume, level - glide);
        }
        const float gain = level * scale;
        if (cursor >= length) {
            if (!voice.loop) {
                voice.ended = true;
                break;
            }
            // fmod keeps the fraction past the end, so the loop does not slip in time.
            cursor = std::fmod(cursor, static_cast<double>(length));
        }
        const auto at = static_cast<std::uint32_t>(cursor);
        if (at >= ready) {
            // Not decoded yet (the decoder runs ahead of the cursor, so only a stalled frame
            // gets here): silence, and the cursor keeps time.
            cursor += step;
            continue;
        }
        // A cursor of 10.25 mixes 0.75 of sample 10 with 0.25 of sample 11.
        const float t = static_cast<float>(cursor - at);
        const std::int16_t* a = samples + static_cast<std::size_t>(at) * channels;
        const float left0 = a[0];
        const float right0 = channels > 1 ? a[1] : a[0];
        // The sample after the last one is the first again for a loop, silence otherwise.
        float left1 = 0.0f;
        float right1 = 0.0f;
        if (at + 1 < ready || (voice.loop && at + 1 >= length)) {
            const std::uint32_t after = at + 1 < length ? at + 1 : 0;
            const std::int16_t* b = samples + static_cast<std::size_t>(after) * channels;
            left1 = b[0];
            right1 = channels > 1 ? b[1] : b[0];
        }
        out[2 * i] += (left0 + (left1 - left0) * t) * gain;
        out[2 * i + 1] += (right0 + (right1 - right0) * t) * gain;
        cursor += step;
    }
    voice.cursor = cursor;
    voice.gain = level;
}

void SoftwareMixer::skip(Voice& voice, int frames) const {
    const double length = usableFrames(*voice.clip);
    voice.gain = voice.volume; // nothing is heard while muted, so nothing can click
    voice.cursor += static_cast<double>(voice.clip->sampleRate) / outputRate_ * frames;
    if (voice.cursor >= length) {
        if (voice.loop) {
            voice.cursor = std::fmod(voice.cursor, length);
        } else {
            voice.ended = true;
        }
    }
}

void SoftwareMixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    for (Voice& voice : voices_) {
        if (voice.ended) {
            continue;
        }
        if (muted_) {
            skip(voice, frames);
        } else {
            mixVoice(voice, out, frames);
        }
    }
    // Clipping has to wait until every voice is added, since it bends the sum.
    if (!muted_) {
        for (std::size_t k = 0; k < 2 * static_cast<std::size_t>(frames); ++k) {
            out[k] = softClip(out[k]);
        }
    }
}

double SoftwareMixer::cursorSeconds(std::uint64_t playId) const {
    for (const Voice& voice : voices_) {
        if (voice.playId == playId) {
            return voice.cursor / voice.clip->sampleRate;
        }
    }
    return -1.0;
}

} // namespace engine
