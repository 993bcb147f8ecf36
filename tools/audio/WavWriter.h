#pragma once

#include "AudioBuffer.h"

#include <string>

namespace bb::audio {

/// Writes audio as a canonical 16-bit PCM WAV file (RIFF header with real sizes).
class WavWriter {
  public:
    /// Writes `buffer` at `sampleRate` to `path`; samples are clamped to [-1, 1].
    /// Throws std::runtime_error when the file cannot be written.
    static void write(const std::string& path, const AudioBuffer& buffer, int sampleRate);
};

} // namespace bb::audio
