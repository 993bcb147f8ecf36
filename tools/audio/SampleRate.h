#pragma once

namespace bb::audio {

/// Every generated sound and song uses this rate (Hz).
inline constexpr int kSampleRate = 44100;

} // namespace bb::audio
