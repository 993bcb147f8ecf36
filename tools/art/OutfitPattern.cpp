/*
 * Lays stripes, plaid or knit over a rectangle by collecting all marks of a layer in one path and
 * painting them in one go. Each grid starts at a multiple of its spacing, so it is tied to the
 * part's origin and not to the rectangle. Any other pattern name paints nothing.
 */
#include "tools/art/OutfitPattern.h"

#include "tools/art/Ink.h"

#include <cmath>

namespace artgen {

void paintOutfitPattern(cairo_t* cr, const FighterLook& look, double x0, double y0, double x1,
                        double y1) {
    const Colour& c = look.patternColour;
    // Pattern spacing is in world units so a pattern keeps its size on every part.
    if (look.pattern == "stripes") {
        // With x0 at -0.3 the first stripe falls at -0.36, outside the rectangle, and the caller's
        // clip hides it.
        for (double x = std::floor(x0 / 0.09) * 0.09; x < x1; x += 0.09) {
            cairo_move_to(cr, x, y0);
            cairo_line_to(cr, x, y1);
        }
        Ink::line(cr, c.withAlpha(0.8), 0.018);
    } else if (look.pattern == "plaid") {
        for (double x = std::floor(x0 / 0.2) * 0.2; x < x1; x += 0.2) {
            cairo_rectangle(cr, x, y0, 0.07, y1 - y0);
        }
        for (double y = std::floor(y0 / 0.2) * 0.2; y < y1; y += 0.2) {
            cairo_rectangle(cr, x0, y, x1 - x0, 0.07);
        }
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.35);
        // One fill for both directions keeps the crossings at the same 0.35 opacity; two fills
        // would darken them.
        cairo_fill(cr);
        // The offset of 0.14 puts the thin line in the gap between bands, which runs from 0.07 to
        // 0.2.
        for (double x = std::floor(x0 / 0.2) * 0.2 + 0.14; x < x1; x += 0.2) {
            cairo_move_to(cr, x, y0);
            cairo_line_to(cr, x, y1);
        }
        Ink::line(cr, Colour{1, 1, 1, 0.35}, 0.012);
    } else if (look.pattern == "knit") {
        for (double y = std::floor(y0 / 0.07) * 0.07; y < y1; y += 0.07) {
            for (double x = std::floor(x0 / 0.06) * 0.06; x < x1; x += 0.06) {
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + 0.03, y + 0.03);
                cairo_line_to(cr, x + 0.06, y);
            }
        }
        Ink::line(cr, c.withAlpha(0.55), 0.012);
    }
}

} // namespace artgen
