/*
 * Compares each frame with the one before to count voice starts, without making any sound.
 */
#include "engine/audio/HeadlessAudioMixer.h"

#include <algorithm>

namespace engine {

void HeadlessAudioMixer::update(const AudioFrame& frame) {
    ++frames_;
    if (frame.muted) {
        ++mutedFrames_;
    }
    for (const VoiceState& voice : frame.voices) {
        // Only the previous frame is searched, so a voice that drops out and returns counts again.
        const bool known =
            std::any_of(last_.voices.begin(), last_.voices.end(),
                        [&voice](const VoiceState& old) { return old.playId == voice.playId; });
        if (!known) {
            ++voiceStarts_;
        }
    }
    mostVoices_ = std::max(mostVoices_, frame.voices.size());
    last_ = frame;
}

} // namespace engine
