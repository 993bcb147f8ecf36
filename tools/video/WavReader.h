#pragma once

#include <string>
#include <vector>

namespace bb::video {

/// Decoded 16-bit PCM audio: interleaved samples in [-1, 1].
struct PcmAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    /// Number of sample frames (one sample per channel).
    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

/// Reads the 16-bit PCM WAV files our sound generator writes (mono or stereo, any rate).
class WavReader {
  public:
    /// Reads `path`; throws std::runtime_error on anything but 16-bit integer PCM.
    static PcmAudio read(const std::string& path);
};

} // namespace bb::video
