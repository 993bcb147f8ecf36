#pragma once

#include <cstdint>

namespace bb::audio {

/// Small deterministic random source (xorshift32), so every build renders byte-identical sounds
/// regardless of the standard library's distributions.
class Random {
  public:
    /// Seeds the generator; a zero seed is replaced, because xorshift would stay at zero.
    explicit Random(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

    /// Next raw 32-bit value.
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    /// Uniform value in [0, 1).
    double unit() { return static_cast<double>(next() >> 8) / 16777216.0; }

    /// Uniform value in [-1, 1).
    double bipolar() { return unit() * 2.0 - 1.0; }

  private:
    std::uint32_t state_;
};

} // namespace bb::audio
