#pragma once

#include <cairo.h>
#include <cstdint>
#include <vector>

namespace bb::video {

/// Bursts of glowing sparks that fly out, fall under gravity and fade. Every spark's path is
/// a formula of time, so any frame can be drawn on its own and every build looks the same.
class Sparks {
  public:
    /// Adds `count` sparks leaving (x, y) at time `start` (s), `speed` in pixels per second.
    void burst(double x, double y, double start, int count, double speed, std::uint32_t seed);

    /// Draws every spark alive at time `t` (s).
    void draw(cairo_t* cr, double t) const;

  private:
    struct Spark {
        double x, y, vx, vy, start, life, width;
        int colour;
    };
    std::vector<Spark> sparks_;
};

} // namespace bb::video
