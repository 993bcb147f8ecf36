// The mixer of headless runs and tests: makes no sound, and keeps count of what it was told
// so a test can see which voices would have been heard.
#pragma once

#include "engine/audio/AudioMixer.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class HeadlessAudioMixer : public AudioMixer {
  public:
    void update(const AudioFrame& frame) override;

    /// Frames received so far.
    std::uint64_t frames() const { return frames_; }
    /// Frames received while muted.
    std::uint64_t mutedFrames() const { return mutedFrames_; }
    /// Distinct voice starts seen (new play ids), i.e. how many times a sound would have begun.
    std::uint64_t voiceStarts() const { return voiceStarts_; }
    /// The most voices heard in one frame.
    std::size_t mostVoices() const { return mostVoices_; }
    /// The frame received last.
    const AudioFrame& lastFrame() const { return last_; }

  private:
    AudioFrame last_;
    std::uint64_t frames_ = 0;
    std::uint64_t mutedFrames_ = 0;
    std::uint64_t voiceStarts_ = 0;
    std::size_t mostVoices_ = 0;
};

} // namespace engine
