// How loud a stretch of audio is, measured the way broadcast loudness is: K-weighted (a
// shelf that hears the presence range louder and a high-pass below the bass), averaged over
// 400 ms blocks every 100 ms, with blocks below -70 LUFS and then those 10 LU under the
// average left out (so pauses do not pull a song down). Clips shorter than one block are
// measured as one block. The true peak is read from the signal four times oversampled, which
// catches the overs between samples that a converter would make.
//
// Used offline: by the sound generators to set every clip's level, by the checks on the built
// sounds, and by the test that plays a fight through the mixer. Pure computation, no device.
#pragma once

#include <vector>

namespace engine {

struct Loudness {
    /// Integrated loudness in LUFS; -inf for silence.
    double lufs = 0.0;
    /// Largest absolute value of the four-times oversampled signal (1 = full scale).
    double truePeak = 0.0;
};

class LoudnessMeter {
  public:
    /// Measures interleaved samples in -1..1 with 1 or 2 channels.
    static Loudness measure(const std::vector<float>& samples, int channels, int sampleRate);
    /// The oversampled peak alone.
    static double truePeak(const std::vector<float>& samples, int channels);
    /// dBFS of a linear level.
    static double decibels(double linear);
};

} // namespace engine
