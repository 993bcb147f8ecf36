// The engine's one seedable random generator. The reduction to a range is our own (not the
// standard library's distributions, whose results differ between library implementations),
// so a seed gives the same fight on every platform.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }

    void setSeed(std::uint64_t seed) {
        state_ = seed ? seed : 0x9E3779B97F4A7C15ull;
        // Warm up so that small seeds do not start with correlated outputs.
        for (int i = 0; i < 4; ++i) {
            next();
        }
    }

    /// 64 random bits (xorshift64*).
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }

    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        const std::uint64_t span =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        // Rejection keeps every value equally likely.
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        std::uint64_t r = next();
        while (r >= limit) {
            r = next();
        }
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
    }

    /// A float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive) {
        const double unit = static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53);
        return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
    }

  private:
    std::uint64_t state_ = 1;
};

} // namespace engine
