// Reading 16-bit PCM WAV clips. A header may lie: the sizes it claims are never trusted beyond
// what the file really holds, so a damaged or hostile clip costs no more memory than its own
// bytes, and a format no sound device can play is refused with the reason.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace engine {

/// The lowest and highest sample rates (Hz) a clip may have; outside them no real recording
/// exists and the mixer's resampling would stall or skip.
constexpr int kMinWavSampleRate = 8000;
constexpr int kMaxWavSampleRate = 192000;

struct WavFormat {
    int sampleRate = 0;
    int channels = 0;             ///< 1 or 2
    std::uint32_t frames = 0;     ///< samples per channel that the file really holds
    std::uint64_t dataOffset = 0; ///< where the samples start, in bytes from the file's start
};

/// Reads and checks the header of a WAV from the start of `in`. False with `why` set if it is
/// not a WAV, not 16-bit PCM in one or two channels, or its rate is outside the bounds above.
/// The number of frames is the smaller of what the header claims and what the file holds.
bool readWavFormat(std::istream& in, WavFormat& out, std::string& why);

/// Reads the samples (interleaved) that `format` describes. False if the file ends before them.
bool readWavSamples(std::istream& in, const WavFormat& format, std::vector<std::int16_t>& out);

} // namespace engine
