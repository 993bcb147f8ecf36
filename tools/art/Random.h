// Small seeded generator: the same data always gives the same pictures, on every machine.
#pragma once

#include <cstdint>

namespace artgen {

class Random {
  public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        if (state_ == 0) {
            state_ = 1;
        }
    }

    /// Next raw 32-bit value (xorshift32).
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    /// Uniform in [lo, hi).
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }
    /// Uniform integer in [lo, hi).
    int range(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo));
    }

  private:
    uint32_t state_;
};

} // namespace artgen
