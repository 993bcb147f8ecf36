/*
 * Draws a gloved hand in a unit-sized frame with the finger tip at the origin, and lets the cairo
 * matrix place, turn and enlarge it.
 */
#include "tools/art/HandPointer.h"

#include "tools/art/Shapes.h"

#include <cmath>

namespace artgen {

void paintHandPointer(cairo_t* cr, const Ink& ink, double tipX, double tipY, double fromX,
                      double fromY, double size) {
    const Colour glove{0.99, 0.99, 0.97, 1.0};
    cairo_save(cr);
    // With the hand directly below the tip, atan2 gives -90 degrees and the added quarter turn
    // cancels it, leaving the drawing upright.
    cairo_translate(cr, tipX, tipY);
    // The drawing below points straight up (-y); turn it so it points from the hand's side.
    cairo_rotate(cr, std::atan2(tipY - fromY, tipX - fromX) + M_PI / 2);
    cairo_scale(cr, size, size);
    // The inverse scale offsets the enlarged matrix, so size must not be zero.
    const Ink unit = ink.scaled(1.0 / size);
    shapes::roundedRect(cr, -0.07, 0.0, 0.14, 0.45, 0.07);
    unit.shaded(cr, glove);
    for (int i = 0; i < 3; ++i) {
        shapes::roundedRect(cr, 0.02 + i * 0.1, 0.3 + i * 0.02, 0.12, 0.22, 0.06);
        unit.shaded(cr, glove);
    }
    // Painted after the fingers so that the palm covers their lower ends.
    shapes::roundedRect(cr, -0.12, 0.4, 0.46, 0.36, 0.14);
    unit.shaded(cr, glove);
    cairo_save(cr);
    cairo_translate(cr, -0.1, 0.56);
    cairo_rotate(cr, 0.9);
    shapes::roundedRect(cr, -0.06, -0.14, 0.12, 0.26, 0.06);
    cairo_restore(cr);
    unit.shaded(cr, glove);
    shapes::roundedRect(cr, -0.08, 0.74, 0.38, 0.14, 0.05);
    unit.shaded(cr, Colour{0.3, 0.55, 0.95, 1.0});
    cairo_restore(cr);
}

} // namespace artgen
