/*
 * Adds closed outlines to the current cairo path and never paints them; the caller fills or
 * strokes afterwards. Each starts its own sub-path, so no stray line joins it to what came before,
 * and several shapes can be gathered for one fill. Coordinates follow the transform in force at
 * the call. Nothing is kept between calls, and burst() gets its irregularity from a seed.
 */
#include "tools/art/Shapes.h"

#include "tools/art/Random.h"

#include <algorithm>
#include <cmath>

namespace artgen::shapes {

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the cairo context into an error state, so a flat ellipse adds
    // nothing.
    if (rx <= 0.0 || ry <= 0.0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path keeps its shape after the restore, so a later stroke has an even width instead of
    // being stretched by rx and ry.
    cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is held to half the shorter side: a 40 by 20 box asked for 15 gets 10. Otherwise
    // the corner arcs would overlap.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2.0));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void capsule(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double len = std::hypot(dx, dy);
    // One circle lies inside the other, so the bigger one is the whole outline. Leaving here also
    // keeps the divisor below above zero and the asin argument within its range. With equal radii
    // only coinciding centres end up here.
    if (len <= std::fabs(r0 - r1)) {
        const bool firstBigger = r0 >= r1;
        cairo_new_sub_path(cr);
        cairo_arc(cr, firstBigger ? x0 : x1, firstBigger ? y0 : y1, std::max(r0, r1), 0, 2 * M_PI);
        cairo_close_path(cr);
        return;
    }
    const double theta = std::atan2(dy, dx);
    const double alpha = std::asin((r0 - r1) / len);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x0, y0, r0, theta + M_PI / 2 + alpha, theta + 3 * M_PI / 2 - alpha);
    cairo_arc(cr, x1, y1, r1, theta - M_PI / 2 - alpha, theta + M_PI / 2 + alpha);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Starting a quarter turn back puts the first tip straight up, as y grows downwards. Five
        // points give ten corners, 36 degrees apart.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void burst(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
           unsigned seed) {
    Random rng(seed);
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips shrink to between 72 and 100 percent of `outer`: 110 gives 79.2 to 110. Tips draw
        // two random numbers and valleys one, so adding or reordering a draw changes the later
        // corners for every seed.
        const double r = (i % 2 == 0) ? outer * rng.uniform(0.72, 1.0) : inner;
        const double a = -M_PI / 2 + i * M_PI / points + rng.uniform(-0.08, 0.08);
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<Point>& points) {
    if (points.empty()) {
        return;
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) {
        cairo_line_to(cr, points[i].first, points[i].second);
    }
    cairo_close_path(cr);
}

void smoothClosed(cairo_t* cr, const std::vector<Point>& p) {
    const size_t n = p.size();
    if (n < 3) {
        polygon(cr, p);
        return;
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at the
        // first point.
        const Point& a = p[(i + n - 1) % n];
        const Point& b = p[i];
        const Point& c = p[(i + 1) % n];
        const Point& d = p[(i + 2) % n];
        // A Catmull-Rom segment from b to c written as a Bezier curve, so the outline passes
        // through each given point. With points 6 apart on a line, the first handle is 12 / 6 = 2
        // beyond b.
        cairo_curve_to(cr, b.first + (c.first - a.first) / 6.0,
                       b.second + (c.second - a.second) / 6.0, c.first - (d.first - b.first) / 6.0,
                       c.second - (d.second - b.second) / 6.0, c.first, c.second);
    }
    cairo_close_path(cr);
}

} // namespace artgen::shapes
