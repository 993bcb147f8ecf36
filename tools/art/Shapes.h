// Path builders shared by the painters. Each adds a closed sub-path to the current path and
// leaves filling and outlining to an Ink.
#pragma once

#include <cairo.h>
#include <utility>
#include <vector>

namespace artgen::shapes {

using Point = std::pair<double, double>;

/// Ellipse centred on (cx, cy).
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
/// Rectangle with rounded corners of radius r (clamped to half the shorter side).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// Two circles joined by their outer tangents: a limb segment that stays closed under rotation
/// about either end.
void capsule(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1);
/// Star of `points` tips between the outer and inner radius, first tip at `rotation` radians
/// (0 = straight up).
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation = 0.0);
/// Star-burst whose tips vary in length with a fixed seed, for hit effects and banners.
void burst(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
           unsigned seed);
/// Closed polygon through the points.
void polygon(cairo_t* cr, const std::vector<Point>& points);
/// Closed smooth curve through the points (Catmull-Rom turned into Bezier segments).
void smoothClosed(cairo_t* cr, const std::vector<Point>& points);

} // namespace artgen::shapes
