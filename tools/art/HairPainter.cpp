/*
 * Paints hair in two passes: paintBack for the masses that belong behind the head, and paintFront
 * for the cap, fringe and locks over it. The style word picks a branch in each pass, and a style
 * without a back shape draws nothing in the first. Shapes hang on the head's centre and radii,
 * with small fixed offsets for volume; y points down and larger x is the back of the skull. The
 * helpers cap and curlsAlong only add to the current path, so the caller must follow them with an
 * ink call.
 */
#include "tools/art/HeadPainter.h"
#include "tools/art/Shapes.h"

#include <cmath>

namespace artgen {

namespace {

/// Circles along an ellipse arc from angle a0 to a1 (radians, cairo's orientation).
void curlsAlong(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1,
                int count, double r) {
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 puts the first and last circles exactly on a0 and a1, so count
        // must be at least 2. Nine curls from 0.92 to 2.08 pi are 0.145 pi, about 26 degrees,
        // apart.
        const double a = a0 + (a1 - a0) * i / (count - 1.0);
        // A new sub-path keeps cairo from drawing a line from the previous circle to this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + rx * std::cos(a), cy + ry * std::sin(a), r, 0, 2 * M_PI);
        cairo_close_path(cr);
    }
}

} // namespace

HairPainter::HairPainter(const FighterLook& look, const Ink& ink)
    : look_(look), ink_(ink), g_(HeadGeometry::of(look)) {}

// Strokes a translucent white arc from 207 to 270 degrees, which with y down runs from the left
// side up to the top of the circle.
void HairPainter::shine(cairo_t* cr, double x, double y, double r) const {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, M_PI * 1.15, M_PI * 1.5);
    Ink::line(cr, Colour{1, 1, 1, 0.45}, 0.035);
}

void HairPainter::cap(cairo_t* cr, double t, double fringe) const {
    const double cx = g_.cx, cy = g_.cy, rx = g_.rx, ry = g_.ry;
    // The points run from the front temple over the crown to behind the ear, then back along the
    // hairline.
    shapes::smoothClosed(cr, {{cx - 0.9 * rx, cy - 0.28 * ry},
                              {cx - 0.98 * rx - t * 0.4, cy - 0.6 * ry},
                              {cx - 0.35 * rx, cy - ry - t},
                              {cx + 0.55 * rx, cy - 0.9 * ry - t * 0.8},
                              {cx + rx + t * 0.5, cy - 0.32 * ry},
                              {cx + 0.98 * rx + t * 0.3, cy + 0.2 * ry},
                              {cx + 0.62 * rx, cy + 0.02 * ry},
                              {cx + 0.38 * rx, cy - (0.5 - fringe * 0.5) * ry},
                              {cx - 0.15 * rx, cy - (0.62 - fringe) * ry},
                              {cx - 0.62 * rx, cy - (0.5 - fringe) * ry}});
}

void HairPainter::paintBack(cairo_t* cr) const {
    const double cx = g_.cx, cy = g_.cy, rx = g_.rx, ry = g_.ry;
    const std::string& s = look_.hairStyle;
    if (s == "bun") {
        shapes::ellipse(cr, cx + 0.42 * rx, cy - 0.98 * ry, 0.21, 0.19);
        ink_.shaded(cr, look_.hair);
        shine(cr, cx + 0.42 * rx, cy - 0.98 * ry, 0.13);
    } else if (s == "long") {
        // The lowest points use fixed heights instead of ones relative to the head, so the ends
        // hang at the same level whatever the head's height.
        shapes::smoothClosed(cr, {{cx - 0.3 * rx, cy - ry - 0.08},
                                  {cx + 0.85 * rx + 0.08, cy - 0.75 * ry},
                                  {cx + rx + 0.14, cy + 0.2 * ry},
                                  {cx + rx + 0.2, 0.3},
                                  {cx + 0.55 * rx, 0.36},
                                  {cx + 0.1 * rx, 0.2},
                                  {cx - 0.4 * rx, cy + 0.2 * ry}});
        ink_.shaded(cr, look_.hair);
    } else if (s == "bob" || s == "bouffant") {
        const double bottom = cy + 0.64 * ry;
        // The bouffant shares the bob's outline; puff only raises the crown and widens the upper
        // sides.
        const double puff = s == "bouffant" ? 0.2 : 0.08;
        shapes::smoothClosed(cr, {{cx - 0.4 * rx, cy - ry - puff - 0.04},
                                  {cx + 0.7 * rx + puff, cy - 0.85 * ry - puff},
                                  {cx + rx + 0.1 + puff * 0.5, cy - 0.1 * ry},
                                  {cx + rx + 0.12, bottom},
                                  {cx + 0.4 * rx, bottom + 0.05},
                                  {cx - 0.2 * rx, cy + 0.2 * ry},
                                  {cx - rx - 0.06 - puff * 0.5, cy - 0.35 * ry}});
        ink_.shaded(cr, look_.hair);
    } else if (s == "afro") {
        const double ax = cx + 0.06;
        const double ay = cy - 0.12 * ry;
        // Over a full turn the first and last of the 18 curls coincide, leaving 17 bumps about 21
        // degrees apart. The ellipse fills the middle, and the union inks the whole as one
        // silhouette.
        curlsAlong(cr, ax, ay, rx * 1.25, ry * 1.12, 0, 2 * M_PI, 18, 0.14);
        shapes::ellipse(cr, ax, ay, rx * 1.25, ry * 1.12);
        ink_.shadedUnion(cr, look_.hair);
        shine(cr, ax - 0.1, ay - 0.15, rx * 1.1);
    } else if (s == "ponytail") {
        const double bx = cx + 0.88 * rx;
        const double by = cy - 0.55 * ry;
        cairo_move_to(cr, bx - 0.05, by - 0.1);
        cairo_curve_to(cr, bx + 0.35, by - 0.15, bx + 0.38, by + 0.35, bx + 0.22, by + 0.75);
        cairo_curve_to(cr, bx + 0.16, by + 0.55, bx + 0.08, by + 0.25, bx - 0.02, by + 0.12);
        cairo_close_path(cr);
        ink_.shaded(cr, look_.hair);
        // The hair tie is drawn after the tail so that it covers its root.
        shapes::roundedRect(cr, bx - 0.02, by - 0.1, 0.1, 0.16, 0.04);
        ink_.shaded(cr, look_.hair.darker(0.35));
    }
}

// Handles the styles with their own shapes first, each returning early; the rest share one cap
// with different thickness and fringe.
void HairPainter::paintFront(cairo_t* cr) const {
    const double cx = g_.cx, cy = g_.cy, rx = g_.rx, ry = g_.ry;
    const std::string& s = look_.hairStyle;
    if (s == "bald" || s == "combover") {
        // A fringe at the back of the skull, above the ear.
        shapes::smoothClosed(cr, {{cx + 0.45 * rx, cy - 0.42 * ry},
                                  {cx + 0.85 * rx, cy - 0.6 * ry},
                                  {cx + rx + 0.04, cy - 0.25 * ry},
                                  {cx + rx + 0.02, cy + 0.08 * ry},
                                  {cx + 0.92 * rx, cy + 0.02 * ry},
                                  {cx + 0.72 * rx, cy - 0.28 * ry}});
        ink_.shaded(cr, look_.hair);
        if (s == "combover") {
            // Each strand is the same curve stroked twice, wide in the outline colour and then
            // narrower in the hair colour, which leaves an edge of (0.07 - 0.038) / 2 = 0.016 on
            // each side. Successive strands start 0.06 lower.
            for (int i = 0; i < 4; ++i) {
                const double a = cy - ry + 0.02 + i * 0.06;
                cairo_move_to(cr, cx + 0.85 * rx, a + 0.2);
                cairo_curve_to(cr, cx + 0.3 * rx, a - 0.06, cx - 0.3 * rx, a - 0.02, cx - 0.75 * rx,
                               a + 0.16 + i * 0.02);
                Ink::line(cr, ink_.outline(), 0.07);
                cairo_move_to(cr, cx + 0.85 * rx, a + 0.2);
                cairo_curve_to(cr, cx + 0.3 * rx, a - 0.06, cx - 0.3 * rx, a - 0.02, cx - 0.75 * rx,
                               a + 0.16 + i * 0.02);
                Ink::line(cr, look_.hair, 0.038);
            }
        } else {
            shine(cr, cx - 0.05, cy - 0.55 * ry, 0.22);
        }
        return;
    }
    if (s == "buzz") {
        cap(cr, 0.02, 0.08);
        // Cropped hair gets a thinner ink and some skin colour mixed in, so the scalp seems to
        // show through.
        ink_.scaled(0.7).shaded(cr, look_.hair.mixedWith(look_.skin, 0.25));
        return;
    }
    if (s == "afro") {
        cap(cr, 0.02, 0.02);
        ink_.shaded(cr, look_.hair);
        return;
    }
    if (s == "curly") {
        // The arc runs from about 166 to 374 degrees, over the top of the head and slightly below
        // its ends on both sides. The cap added next joins the curls into one mass.
        curlsAlong(cr, cx + 0.02, cy - 0.2 * ry, rx * 1.0, ry * 0.82, M_PI * 0.92, M_PI * 2.08, 9,
                   0.12);
        cap(cr, 0.06, 0.06);
        ink_.shadedUnion(cr, look_.hair);
        shine(cr, cx - 0.05, cy - 0.55 * ry, 0.25);
        return;
    }
    if (s == "spiky") {
        cairo_new_sub_path(cr);
        const int spikes = 6;
        // Six triangles share the upper half circle, 30 degrees each: the first has its base at
        // 180 and 210 degrees and its tip at 195. The bases sit inside the skull's outline, where
        // the cap covers them, and the union removes the inner edges.
        for (int i = 0; i < spikes; ++i) {
            const double a0 = M_PI * (1.0 + i / static_cast<double>(spikes));
            const double a1 = M_PI * (1.0 + (i + 0.5) / spikes);
            const double a2 = M_PI * (1.0 + (i + 1.0) / spikes);
            cairo_move_to(cr, cx + rx * 0.9 * std::cos(a0), cy - 0.1 + ry * 0.85 * std::sin(a0));
            cairo_line_to(cr, cx + rx * 1.35 * std::cos(a1) - 0.05,
                          cy - 0.1 + ry * 1.3 * std::sin(a1));
            cairo_line_to(cr, cx + rx * 0.9 * std::cos(a2), cy - 0.1 + ry * 0.85 * std::sin(a2));
            cairo_close_path(cr);
        }
        cap(cr, 0.06, 0.1);
        ink_.shadedUnion(cr, look_.hair);
        return;
    }
    // These defaults also serve a style word that no branch knows, which therefore gets a plain
    // short cap and no error.
    double t = 0.06, fringe = 0.05;
    if (s == "sidepart") {
        t = 0.09;
        fringe = 0.14;
    } else if (s == "long" || s == "bob") {
        t = 0.07;
        fringe = 0.22;
    } else if (s == "bouffant") {
        t = 0.16;
        fringe = 0.24;
    } else if (s == "bun" || s == "ponytail") {
        t = 0.045;
        fringe = 0.03;
    }
    cap(cr, t, fringe);
    if (s == "pompadour") {
        // The cap's path is still pending, so the quiff joins it and both are inked as one shape.
        shapes::ellipse(cr, cx - 0.3 * rx, cy - ry + 0.01, 0.3, 0.15);
        ink_.shadedUnion(cr, look_.hair);
        shine(cr, cx - 0.3 * rx, cy - ry + 0.05, 0.2);
        return;
    }
    ink_.shaded(cr, look_.hair);
    if (s == "sidepart") {
        // The parting is a thin line over the finished cap, so it has to follow the fill.
        cairo_move_to(cr, cx + 0.1 * rx, cy - ry - 0.05);
        cairo_curve_to(cr, cx - 0.2 * rx, cy - 0.85 * ry, cx - 0.5 * rx, cy - 0.75 * ry,
                       cx - 0.8 * rx, cy - 0.45 * ry);
        ink_.stroke(cr, 0.6);
    }
    if (s == "long" || s == "bob" || s == "bouffant") {
        // A lock falls in front of the ear so the face reads framed.
        cairo_move_to(cr, cx + 0.45 * rx, cy - 0.5 * ry);
        cairo_curve_to(cr, cx + 0.72 * rx, cy - 0.1 * ry, cx + 0.62 * rx, cy + 0.3 * ry,
                       cx + 0.7 * rx, cy + 0.55 * ry);
        cairo_curve_to(cr, cx + 0.95 * rx, cy + 0.3 * ry, cx + 0.98 * rx, cy - 0.1 * ry,
                       cx + 0.85 * rx, cy - 0.5 * ry);
        cairo_close_path(cr);
        ink_.shaded(cr, look_.hair);
    }
    // The highlight's radius grows with the hair's thickness: a bouffant gets 0.28 + 0.16 = 0.44.
    shine(cr, cx - 0.05, cy - 0.5 * ry, 0.28 + t);
}

} // namespace artgen
