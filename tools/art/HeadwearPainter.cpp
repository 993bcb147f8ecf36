/*
 * Draws the one accessory named in the fighter's look, split into two passes so that face pieces
 * and headwear can be layered separately. The passes test the same string against separate sets of
 * names, so a caller can run both and at most one of them draws; an unknown name draws nothing.
 * Pieces that must meet the face or ear are placed from HeadGeometry, while the brimmed hats and
 * the beret are drawn in a local frame moved to the crown and tilted. Wires, frames and straps
 * share one helper that gives a coloured line its dark rim.
 */
#include "tools/art/HeadPainter.h"
#include "tools/art/Shapes.h"

#include <cmath>

namespace artgen {

namespace {

/// Strokes the current path as a coloured band with a dark rim: wires, frames, hoops.
void band(cairo_t* cr, const Ink& ink, const Colour& c, double width) {
    // Stroking uses up the path, so a copy is kept for the second pass. The wide dark line goes
    // first, and the coloured one on top leaves a rim of 0.8 ink widths on each side.
    cairo_path_t* path = cairo_copy_path(cr);
    Ink::line(cr, ink.outline(), width + ink.width() * 1.6);
    cairo_append_path(cr, path);
    Ink::line(cr, c, width);
    // cairo_copy_path hands ownership to the caller, so the copy has to be freed here.
    cairo_path_destroy(path);
}

} // namespace

// Look and ink are held by reference and must outlive this object; the geometry is a copy made
// now.
HeadwearPainter::HeadwearPainter(const FighterLook& look, const Ink& ink)
    : look_(look), ink_(ink), g_(HeadGeometry::of(look)) {}

void HeadwearPainter::glassesFrame(cairo_t* cr, double rx, double ry, bool tinted,
                                   bool pointed) const {
    const Colour& frame = look_.accessoryColour;
    const double y = g_.eyeY();
    // Each row holds a centre x, half-width and half-height. The far lens is narrowed to 0.78,
    // close to the 0.8 used for the far eye.
    const double lens[2][3] = {{g_.farEyeX(), rx * 0.78, ry}, {g_.nearEyeX(), rx, ry}};
    const Colour glass = tinted ? Colour{0.08, 0.08, 0.14, 0.95} : Colour{0.85, 0.95, 1.0, 0.28};
    // Both panes are filled before either frame is drawn, so on a narrow head one lens cannot
    // paint over the other's rim.
    for (const auto& l : lens) {
        if (pointed) {
            // The highest point lies past the lens edge on the +x side, which gives the upswept
            // corner. The frame loop below repeats these points and must stay in step with them.
            shapes::smoothClosed(cr, {{l[0] - l[1], y - l[2] * 0.2},
                                      {l[0] - l[1] * 0.2, y - l[2] * 0.85},
                                      {l[0] + l[1] * 1.1, y - l[2] * 1.2},
                                      {l[0] + l[1] * 0.85, y + l[2] * 0.55},
                                      {l[0] - l[1] * 0.3, y + l[2] * 0.85}});
        } else {
            shapes::ellipse(cr, l[0], y, l[1], l[2]);
        }
        ink_.fill(cr, glass);
        if (tinted) {
            cairo_move_to(cr, l[0] - l[1] * 0.4, y - l[2] * 0.3);
            cairo_line_to(cr, l[0] + l[1] * 0.1, y - l[2] * 0.55);
            Ink::line(cr, Colour{1, 1, 1, 0.7}, 0.025);
        }
    }
    for (const auto& l : lens) {
        if (pointed) {
            shapes::smoothClosed(cr, {{l[0] - l[1], y - l[2] * 0.2},
                                      {l[0] - l[1] * 0.2, y - l[2] * 0.85},
                                      {l[0] + l[1] * 1.1, y - l[2] * 1.2},
                                      {l[0] + l[1] * 0.85, y + l[2] * 0.55},
                                      {l[0] - l[1] * 0.3, y + l[2] * 0.85}});
        } else {
            shapes::ellipse(cr, l[0], y, l[1], l[2]);
        }
        band(cr, ink_, frame, 0.03);
    }
    // Two separate segments in one path: the bridge between the facing lens edges, and the arm
    // running back to 0.72 of the skull half-width, just short of the ear's centre at 0.76.
    cairo_move_to(cr, g_.farEyeX() + rx * 0.78, y - 0.01);
    cairo_line_to(cr, g_.nearEyeX() - rx, y - 0.01);
    cairo_move_to(cr, g_.nearEyeX() + rx, y - 0.02);
    cairo_line_to(cr, g_.cx + g_.rx * 0.72, y + 0.02);
    band(cr, ink_, frame, 0.028);
}

void HeadwearPainter::paintFace(cairo_t* cr) const {
    const double cx = g_.cx, cy = g_.cy, rx = g_.rx, ry = g_.ry;
    const std::string& k = look_.accessory;
    const Colour& c = look_.accessoryColour;
    if (k == "earrings") {
        cairo_new_sub_path(cr);
        // The hoop's centre is 0.19 below the ear's centre and its radius 0.07, so its top sits at
        // 0.12, exactly the ear's lower edge.
        cairo_arc(cr, cx + 0.76 * rx, cy + 0.1 * ry + 0.19, 0.07, 0, 2 * M_PI);
        band(cr, ink_, c, 0.032);
    } else if (k == "glasses") {
        glassesFrame(cr, 0.115, 0.105, false, false);
    } else if (k == "cateye") {
        glassesFrame(cr, 0.11, 0.1, false, true);
    } else if (k == "sunglasses") {
        glassesFrame(cr, 0.12, 0.095, true, false);
    } else if (k == "monocle") {
        const double x = g_.nearEyeX();
        const double y = g_.eyeY();
        // The glass is filled first and the ellipse built again for the rim, as filling uses up
        // the path.
        shapes::ellipse(cr, x, y, 0.11, 0.115);
        ink_.fill(cr, Colour{0.85, 0.95, 1.0, 0.3});
        shapes::ellipse(cr, x, y, 0.11, 0.115);
        band(cr, ink_, c, 0.03);
        cairo_move_to(cr, x + 0.08, y + 0.08);
        cairo_curve_to(cr, x + 0.2, y + 0.35, x + 0.3, y + 0.3, x + 0.38, y + 0.5);
        Ink::line(cr, c.darker(0.2), 0.018);
    } else if (k == "moustache" || k == "beard") {
        // The moustache shares the mouth's 0.42 offset but sits at 0.46 instead of 0.6 of the
        // half-height, which is 0.07 above the mouth on a skull of half-height 0.5.
        const double mx = cx - 0.42 * rx;
        const double my = cy + 0.46 * ry;
        // A beard is drawn first and then gets the moustache as well. Its inner edge passes below
        // the mouth, and its lowest point reaches 1.22 half-heights, past the chin.
        if (k == "beard") {
            shapes::smoothClosed(cr, {{cx + 0.68 * rx, cy + 0.12 * ry},
                                      {cx + 0.84 * rx, cy + 0.7 * ry},
                                      {cx + 0.1 * rx, cy + 1.22 * ry},
                                      {cx - 0.6 * rx, cy + 1.08 * ry},
                                      {cx - 0.9 * rx, cy + 0.55 * ry},
                                      {cx - 0.5 * rx, cy + 0.78 * ry},
                                      {cx + 0.1 * rx, cy + 0.75 * ry},
                                      {cx + 0.48 * rx, cy + 0.3 * ry}});
            ink_.shaded(cr, c);
        }
        cairo_move_to(cr, mx, my);
        cairo_curve_to(cr, mx - 0.06, my - 0.06, mx - 0.17, my - 0.02, mx - 0.2, my + 0.08);
        cairo_curve_to(cr, mx - 0.12, my + 0.04, mx - 0.05, my + 0.07, mx, my + 0.04);
        cairo_curve_to(cr, mx + 0.06, my + 0.07, mx + 0.14, my + 0.05, mx + 0.2, my + 0.09);
        cairo_curve_to(cr, mx + 0.17, my - 0.02, mx + 0.07, my - 0.06, mx, my);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
    }
}

void HeadwearPainter::paintTop(cairo_t* cr) const {
    const double cx = g_.cx, cy = g_.cy, rx = g_.rx, ry = g_.ry;
    const std::string& k = look_.accessory;
    const Colour& c = look_.accessoryColour;
    const Colour& c2 = look_.accessoryColour2;
    const double top = g_.top();
    if (k == "tophat") {
        cairo_save(cr);
        // The origin becomes the middle of the brim, 0.14 below the crown of the skull, with the
        // hat rising towards -y. Its size is fixed and does not follow the head's width.
        cairo_translate(cr, cx + 0.05, top + 0.14);
        cairo_rotate(cr, 0.1);
        cairo_move_to(cr, -0.27, 0.0);
        cairo_line_to(cr, -0.31, -0.6);
        cairo_curve_to(cr, -0.1, -0.65, 0.1, -0.65, 0.31, -0.6);
        cairo_line_to(cr, 0.27, 0.0);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
        cairo_rectangle(cr, -0.275, -0.16, 0.55, 0.12);
        ink_.shaded(cr, c2);
        // The brim goes on last to cover the lower edge of the crown.
        shapes::ellipse(cr, 0.0, 0.01, 0.5, 0.075);
        ink_.shaded(cr, c);
        cairo_restore(cr);
    } else if (k == "bowler") {
        cairo_save(cr);
        cairo_translate(cr, cx + 0.03, top + 0.16);
        cairo_rotate(cr, 0.06);
        cairo_move_to(cr, -0.34, 0.0);
        // The control points at -0.5 are not reached: the dome peaks at three quarters of that,
        // 0.375 above the brim.
        cairo_curve_to(cr, -0.34, -0.5, 0.34, -0.5, 0.34, 0.0);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
        cairo_rectangle(cr, -0.34, -0.1, 0.68, 0.09);
        ink_.shaded(cr, c2);
        shapes::ellipse(cr, 0.0, 0.01, 0.46, 0.065);
        ink_.shaded(cr, c);
        cairo_restore(cr);
    } else if (k == "cowboy") {
        cairo_save(cr);
        cairo_translate(cr, cx + 0.04, top + 0.14);
        cairo_rotate(cr, -0.04);
        // Here the brim comes first and the crown is painted over it, the reverse of the two hats
        // above, so the upturned brim stays behind.
        cairo_move_to(cr, -0.62, -0.16);
        cairo_curve_to(cr, -0.4, 0.06, 0.4, 0.06, 0.62, -0.16);
        cairo_curve_to(cr, 0.5, 0.1, -0.5, 0.12, -0.62, -0.16);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
        cairo_move_to(cr, -0.3, -0.02);
        cairo_curve_to(cr, -0.34, -0.3, -0.3, -0.46, -0.16, -0.44);
        cairo_curve_to(cr, -0.06, -0.36, 0.06, -0.36, 0.16, -0.44);
        cairo_curve_to(cr, 0.3, -0.46, 0.34, -0.3, 0.3, -0.02);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
        cairo_move_to(cr, -0.31, -0.08);
        cairo_line_to(cr, 0.31, -0.08);
        Ink::line(cr, c2, 0.06);
        cairo_restore(cr);
    } else if (k == "cap" || k == "visor") {
        // Cap and visor share this line, halfway up from the skull's centre to its top, and the
        // peak drawn after the branch.
        const double y = cy - 0.5 * ry;
        if (k == "cap") {
            cairo_move_to(cr, cx - 0.95 * rx, y);
            cairo_curve_to(cr, cx - 0.95 * rx, top - 0.14, cx + 1.0 * rx, top - 0.1, cx + 1.02 * rx,
                           y + 0.04);
            cairo_close_path(cr);
            ink_.shaded(cr, c);
            shapes::star(cr, cx - 0.35 * rx, y - 0.18, 0.09, 0.04, 5);
            // A thinner ink keeps the outline from swamping the small star.
            ink_.scaled(0.6).flat(cr, c2);
        } else {
            shapes::roundedRect(cr, cx - rx * 0.98, y - 0.07, rx * 1.98, 0.12, 0.05);
            ink_.shaded(cr, c);
            cairo_rectangle(cr, cx - rx * 0.98, y - 0.03, rx * 1.98, 0.04);
            ink_.fill(cr, c2);
        }
        // The peak juts towards -x, the way the face looks, ending 0.34 beyond the skull. It
        // starts inside the shell and is painted last, so it hides the join.
        cairo_move_to(cr, cx - 0.8 * rx, y - 0.01);
        cairo_curve_to(cr, cx - rx - 0.15, y - 0.06, cx - rx - 0.32, y - 0.0, cx - rx - 0.34,
                       y + 0.05);
        cairo_curve_to(cr, cx - rx - 0.2, y + 0.1, cx - rx, y + 0.08, cx - 0.8 * rx, y + 0.06);
        cairo_close_path(cr);
        ink_.shaded(cr, k == "cap" ? c : c2);
    } else if (k == "beret") {
        cairo_save(cr);
        cairo_translate(cr, cx + 0.1, top + 0.05);
        // With y down a positive angle turns clockwise, so the beret droops towards the back of
        // the head.
        cairo_rotate(cr, 0.22);
        shapes::ellipse(cr, 0.0, 0.0, 0.42, 0.15);
        ink_.shaded(cr, c);
        cairo_move_to(cr, 0.0, -0.14);
        cairo_line_to(cr, 0.03, -0.22);
        Ink::line(cr, ink_.outline(), 0.05);
        cairo_restore(cr);
    } else if (k == "headband") {
        const double y = cy - 0.42 * ry;
        cairo_move_to(cr, cx - rx * 1.0, y + 0.02);
        cairo_curve_to(cr, cx - 0.3 * rx, y - 0.08, cx + 0.5 * rx, y - 0.08, cx + rx * 1.02, y);
        band(cr, ink_, c, 0.11);
        // The same curve is traced again for a 0.035 stripe along the middle of the 0.11 band;
        // change both together.
        cairo_move_to(cr, cx - rx * 1.0, y + 0.02);
        cairo_curve_to(cr, cx - 0.3 * rx, y - 0.08, cx + 0.5 * rx, y - 0.08, cx + rx * 1.02, y);
        Ink::line(cr, c2, 0.035);
        // The loose end hangs from the back of the skull.
        cairo_move_to(cr, cx + rx, y);
        cairo_curve_to(cr, cx + rx + 0.15, y + 0.05, cx + rx + 0.2, y + 0.2, cx + rx + 0.25,
                       y + 0.3);
        band(cr, ink_, c, 0.06);
    } else if (k == "headphones") {
        // Same centre as the ear, whose 0.17 by 0.24 ellipse fits under the 0.2 by 0.28 cup.
        const double ex = cx + 0.76 * rx;
        const double ey = cy + 0.1 * ry;
        cairo_move_to(cr, ex, ey - 0.1);
        // The strap starts 0.1 above the ear's centre, where the cup painted afterwards covers its
        // end.
        cairo_curve_to(cr, ex + 0.1, top - 0.2, cx - 0.7 * rx, top - 0.2, cx - 0.75 * rx,
                       cy - 0.3 * ry);
        band(cr, ink_, c, 0.06);
        shapes::roundedRect(cr, ex - 0.1, ey - 0.14, 0.2, 0.28, 0.08);
        ink_.shaded(cr, c);
        shapes::roundedRect(cr, ex - 0.05, ey - 0.09, 0.1, 0.18, 0.04);
        ink_.scaled(0.6).shaded(cr, c2);
    }
}

} // namespace artgen
