/*
 * Stores each spark as launch values and works out its position from the requested time, so draw()
 * changes no state and frames can be asked for in any order. burst() adds to the same list that
 * draw() scans, and nothing removes a spark once its life is over.
 */
#include "Sparks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bb::video {
namespace {

constexpr double kGravity = 900.0; // px/s², enough to make sparks arc like thrown embers

// Hot white, yellow and orange: the colours of a cartoon impact.
constexpr double kColours[][3] = {{1.0, 1.0, 0.92}, {1.0, 0.88, 0.25}, {1.0, 0.55, 0.1}};

// Xorshift step; a zero state would stay zero, which is why burst() swaps seed 0 for 1. The top 24
// bits over 2^24 give [0, 1).
double unit(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state >> 8) / 16777216.0;
}

} // namespace

void Sparks::burst(double x, double y, double start, int count, double speed, std::uint32_t seed) {
    std::uint32_t state = seed == 0 ? 1u : seed;
    for (int i = 0; i < count; ++i) {
        const double angle = unit(state) * 2.0 * std::numbers::pi;
        const double v = speed * (0.35 + 0.65 * unit(state));
        // Cairo's y grows downwards, so the subtraction lifts the burst. The colour stays within 0
        // to 2 because unit() stays below 1.
        sparks_.push_back({x, y, std::cos(angle) * v, std::sin(angle) * v - speed * 0.25,
                           start + unit(state) * 0.05, 0.35 + unit(state) * 0.55,
                           2.0 + unit(state) * 3.5, static_cast<int>(unit(state) * 3.0)});
    }
}

void Sparks::draw(cairo_t* cr, double t) const {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD); // overlapping sparks glow brighter
    for (const auto& s : sparks_) {
        const double age = t - s.start;
        if (age < 0.0 || age > s.life)
            continue;
        // At age 0.02 the tail clamps to 0, so a young streak starts at the launch point.
        const double tail = std::max(0.0, age - 0.045);
        const auto at = [&](double a, double& px, double& py) {
            px = s.x + s.vx * a;
            py = s.y + s.vy * a + 0.5 * kGravity * a * a;
        };
        double x0, y0, x1, y1;
        at(tail, x0, y0);
        at(age, x1, y1);
        const double fade = 1.0 - age / s.life;
        const auto& c = kColours[s.colour];
        cairo_set_source_rgba(cr, c[0], c[1], c[2], fade);
        cairo_set_line_width(cr, s.width * (0.4 + 0.6 * fade));
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

} // namespace bb::video
