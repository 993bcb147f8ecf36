/*
 * Paints a head from back to front: back hair, skull, ear, face features, front hair, then face
 * accessories and headwear, each layer covering the ones before it. The features take their
 * positions from one HeadGeometry, so they follow the head's proportions, while many of their own
 * sizes are fixed world units. String fields of the look choose between shapes, and in the jaw,
 * nose, brow and mouth code an unrecognised value ends up with the default shape.
 */
#include "tools/art/HeadPainter.h"

#include "tools/art/Shapes.h"

#include <cmath>

namespace artgen {

namespace {

const Colour kEyeWhite{0.99, 0.99, 0.97, 1.0};
const Colour kMouthInside{0.42, 0.1, 0.16, 1.0};
const Colour kTeeth{1.0, 1.0, 0.98, 1.0};

} // namespace

// The geometry is worked out once here, but look and ink are kept as references, so both must
// outlive the painter.
HeadPainter::HeadPainter(const FighterLook& look, const Ink& ink)
    : look_(look), ink_(ink), g_(HeadGeometry::of(look)) {}

void HeadPainter::paint(cairo_t* cr) const {
    const HairPainter hair(look_, ink_);
    const HeadwearPainter wear(look_, ink_);
    hair.paintBack(cr);
    skullPath(cr);
    ink_.shaded(cr, look_.skin);
    if (look_.stubble) {
        // Shadow of a shave along the jaw, kept inside the skull.
        cairo_save(cr);
        skullPath(cr);
        cairo_clip(cr);
        // The ellipse spans 0.5 to 1.34 skull half-heights below the centre, so it hangs past the
        // chin and relies on the clip to cut it off there.
        shapes::ellipse(cr, g_.cx + g_.rx * 0.05, g_.cy + g_.ry * 0.92, g_.rx * 1.0, g_.ry * 0.42);
        ink_.fill(cr, look_.hair.darker(0.3).withAlpha(0.28));
        cairo_restore(cr);
        // cairo_clip used up the path, so it is built again. Stroking after the restore matters:
        // inside the clip the outer half of the line would be lost.
        skullPath(cr);
        ink_.stroke(cr);
    }
    ear(cr);
    cheeks(cr);
    eyes(cr);
    brows(cr);
    nose(cr);
    mouth(cr);
    hair.paintFront(cr);
    wear.paintFace(cr);
    wear.paintTop(cr);
}

// Leaves a closed path for the caller to fill, clip or stroke. The points run clockwise on screen
// from the crown, as fractions of the skull radii.
void HeadPainter::skullPath(cairo_t* cr) const {
    const double cx = g_.cx, cy = g_.cy, rx = g_.rx, ry = g_.ry;
    // The jaw style moves just two of the eight points, the back corner of the jaw and the chin.
    // At a half-width of 0.40, "square" pushes the corner from 0.288 to 0.336 behind the centre.
    double jawX = 0.72, jawY = 0.72, chinX = -0.3, chinY = 1.0;
    if (look_.jaw == "square") {
        jawX = 0.84;
        jawY = 0.8;
        chinX = -0.22;
    } else if (look_.jaw == "pointy") {
        jawX = 0.62;
        jawY = 0.66;
        chinX = -0.42;
        chinY = 1.05;
    }
    shapes::smoothClosed(cr, {{cx + 0.05 * rx, cy - ry},
                              {cx + 0.8 * rx, cy - 0.66 * ry},
                              {cx + rx, cy + 0.04 * ry},
                              {cx + jawX * rx, cy + jawY * ry},
                              {cx + chinX * rx, cy + chinY * ry},
                              {cx - 0.84 * rx, cy + 0.6 * ry},
                              {cx - 1.0 * rx, cy + 0.06 * ry},
                              {cx - 0.86 * rx, cy - 0.62 * ry}});
}

void HeadPainter::ear(cairo_t* cr) const {
    // HeadwearPainter repeats these 0.76 and 0.1 fractions to hang earrings and seat headphones,
    // so moving the ear means changing them there too.
    const double x = g_.cx + g_.rx * 0.76;
    const double y = g_.cy + g_.ry * 0.1;
    shapes::ellipse(cr, x, y, 0.085, 0.12);
    ink_.shaded(cr, look_.skin);
    cairo_move_to(cr, x - 0.02, y - 0.06);
    cairo_curve_to(cr, x + 0.05, y - 0.06, x + 0.05, y + 0.05, x - 0.01, y + 0.05);
    ink_.stroke(cr, 0.55);
}

void HeadPainter::cheeks(cairo_t* cr) const {
    if (!look_.blush) {
        return;
    }
    const Colour blush{1.0, 0.45, 0.45, 0.33};
    shapes::ellipse(cr, g_.nearEyeX() + 0.02, g_.eyeY() + 0.16, 0.08, 0.05);
    ink_.fill(cr, blush);
    shapes::ellipse(cr, g_.farEyeX() - 0.02, g_.eyeY() + 0.16, 0.05, 0.04);
    ink_.fill(cr, blush);
}

void HeadPainter::eye(cairo_t* cr, double x, double y, double scale) const {
    const double rx = 0.078 * scale;
    const double ry = 0.094;
    cairo_save(cr);
    shapes::ellipse(cr, x, y, rx, ry);
    ink_.fill(cr, kEyeWhite);
    // Clipping to the white keeps the shifted iris and pupil from spilling over the rim. The
    // outline waits until the clip is gone so that it keeps its full width.
    shapes::ellipse(cr, x, y, rx, ry);
    cairo_clip(cr);
    // The gaze points left, at the opponent.
    const double ix = x - rx * 0.32;
    const double iy = y + 0.012;
    shapes::ellipse(cr, ix, iy, 0.052 * scale, 0.058);
    ink_.shadedNoOutline(cr, look_.eyes);
    shapes::ellipse(cr, ix - 0.006, iy, 0.026 * scale, 0.03);
    ink_.fill(cr, look_.eyes.darker(0.85));
    shapes::ellipse(cr, ix - 0.018 * scale, iy - 0.022, 0.013, 0.013);
    ink_.fill(cr, kEyeWhite);
    cairo_restore(cr);
    shapes::ellipse(cr, x, y, rx, ry);
    ink_.stroke(cr, 0.7);
    // Heavier upper lid gives the eye its cartoon weight.
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    // With y down, angles between pi and two pi lie on the upper half; stopping 0.08 pi short at
    // each end keeps the lid off the corners. The matrix is restored before stroking so the pen is
    // not squashed with the ellipse.
    cairo_arc(cr, 0, 0, 1.0, M_PI * 1.08, M_PI * 1.92);
    cairo_restore(cr);
    ink_.stroke(cr, 1.3);
    if (look_.lashes) {
        // A scale below 1 marks the far eye, whose lashes flick towards -x; the near eye's go
        // towards +x, so both point outwards.
        const double side = scale < 1.0 ? -1.0 : 1.0;
        const double lx = x + side * rx * 0.9;
        cairo_move_to(cr, lx, y - ry * 0.45);
        cairo_line_to(cr, lx + side * 0.05, y - ry * 0.8);
        cairo_move_to(cr, lx - side * 0.025, y - ry * 0.75);
        cairo_line_to(cr, lx + side * 0.02, y - ry * 1.15);
        ink_.stroke(cr, 0.8);
    }
}

void HeadPainter::eyes(cairo_t* cr) const {
    eye(cr, g_.farEyeX(), g_.eyeY(), 0.8);
    eye(cr, g_.nearEyeX(), g_.eyeY(), 1.0);
}

void HeadPainter::brows(cairo_t* cr) const {
    const double w = look_.brows == "thick" ? 0.05 : 0.026;
    Colour c = look_.hair.darker(0.35);
    if (look_.hairStyle == "bald" || look_.hairStyle == "buzz") {
        c = look_.hair.darker(0.2);
    }
    const double y = g_.eyeY() - 0.135;
    // Inner ends sit lower: every fighter looks ready for a scrap.
    cairo_move_to(cr, g_.nearEyeX() - 0.07, y + 0.012);
    cairo_line_to(cr, g_.nearEyeX() + 0.085, y - 0.03);
    cairo_move_to(cr, g_.farEyeX() - 0.06, y - 0.025);
    cairo_line_to(cr, g_.farEyeX() + 0.045, y + 0.012);
    // A wide pass in the outline colour goes under a narrower one in the brow colour, leaving a
    // rim a quarter of the ink width on each side. Both passes must use the same coordinates.
    Ink::line(cr, ink_.outline(), w + ink_.width() * 0.5);
    cairo_move_to(cr, g_.nearEyeX() - 0.07, y + 0.012);
    cairo_line_to(cr, g_.nearEyeX() + 0.085, y - 0.03);
    cairo_move_to(cr, g_.farEyeX() - 0.06, y - 0.025);
    cairo_line_to(cr, g_.farEyeX() + 0.045, y + 0.012);
    Ink::line(cr, c, w);
}

void HeadPainter::nose(cairo_t* cr) const {
    const double x = g_.cx - g_.rx * 0.8;
    const double y = g_.eyeY() + 0.15;
    const Colour c = look_.skin.darker(0.08);
    if (look_.nose == "long" || look_.nose == "hook") {
        // Hook and long share one curve; the hook just reaches 0.13 instead of 0.1 ahead of the
        // anchor.
        const double tip = look_.nose == "hook" ? 0.13 : 0.1;
        cairo_move_to(cr, x + 0.07, y - 0.13);
        cairo_curve_to(cr, x - 0.02, y - 0.08, x - tip, y, x - tip, y + 0.05);
        cairo_curve_to(cr, x - tip, y + 0.1, x - 0.02, y + 0.1, x + 0.05, y + 0.07);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
    } else {
        const double r = look_.nose == "round" ? 0.085 : 0.062;
        shapes::ellipse(cr, x - 0.01, y + 0.01, r, r * 0.82);
        ink_.shaded(cr, c);
    }
    // The nostril comes last so that it shows on top of whichever nose was drawn.
    shapes::ellipse(cr, x + 0.01, y + 0.04, 0.016, 0.011);
    ink_.fill(cr, look_.skin.darker(0.55));
}

void HeadPainter::mouth(cairo_t* cr) const {
    const double mx = g_.cx - g_.rx * 0.42;
    const double my = g_.cy + g_.ry * 0.6;
    const double w = 0.17;
    const std::string& m = look_.mouth;
    if (m == "grin" || m == "open") {
        if (m == "grin") {
            cairo_move_to(cr, mx - w / 2, my - 0.025);
            cairo_curve_to(cr, mx - w / 4, my - 0.035, mx + w / 4, my - 0.04, mx + w / 2,
                           my - 0.045);
            cairo_curve_to(cr, mx + w / 3, my + 0.1, mx - w / 3, my + 0.1, mx - w / 2, my - 0.025);
        } else {
            shapes::ellipse(cr, mx, my + 0.01, 0.065, 0.07);
        }
        cairo_close_path(cr);
        cairo_save(cr);
        // Preserving the path lets the same shape serve as clip and as the first fill; the shapes
        // that follow are then cut off at the mouth's edge.
        cairo_clip_preserve(cr);
        ink_.fill(cr, kMouthInside);
        cairo_rectangle(cr, mx - w, my - 0.12, w * 2, m == "grin" ? 0.1 : 0.06);
        ink_.fill(cr, kTeeth);
        shapes::ellipse(cr, mx + 0.01, my + 0.09, 0.05, 0.035);
        ink_.fill(cr, Colour{0.86, 0.36, 0.4, 1.0});
        cairo_restore(cr);
        // The inner shapes replaced the path, and cairo_restore does not bring a path back, so the
        // contour is rebuilt for the strokes. It must match the one above.
        if (m == "grin") {
            cairo_move_to(cr, mx - w / 2, my - 0.025);
            cairo_curve_to(cr, mx - w / 4, my - 0.035, mx + w / 4, my - 0.04, mx + w / 2,
                           my - 0.045);
            cairo_curve_to(cr, mx + w / 3, my + 0.1, mx - w / 3, my + 0.1, mx - w / 2, my - 0.025);
            cairo_close_path(cr);
        } else {
            shapes::ellipse(cr, mx, my + 0.01, 0.065, 0.07);
        }
        if (look_.lips) {
            cairo_set_source_rgba(cr, look_.lipColour.r, look_.lipColour.g, look_.lipColour.b, 1.0);
            cairo_set_line_width(cr, 0.05);
            // Keeps the path so the ink line can run along the middle of the lip colour.
            cairo_stroke_preserve(cr);
        }
        ink_.stroke(cr, 0.8);
        return;
    }
    // Offsets of the left end, right end and middle control points, positive being down. The
    // defaults make a smile whose middle sinks 0.75 * 0.06 = 0.045; for "frown" the middle rises
    // above the ends.
    double ly = 0.0, ry = 0.0, dip = 0.06;
    if (m == "smirk") {
        ly = 0.01;
        ry = -0.04;
        dip = 0.04;
    } else if (m == "frown") {
        ly = 0.02;
        ry = 0.02;
        dip = -0.025;
    }
    auto path = [&] {
        cairo_move_to(cr, mx - w / 2, my + ly);
        cairo_curve_to(cr, mx - w / 5, my + dip, mx + w / 5, my + dip, mx + w / 2, my + ry);
    };
    if (look_.lips) {
        path();
        Ink::line(cr, look_.lipColour, 0.06);
    }
    path();
    ink_.stroke(cr, 0.85);
}

} // namespace artgen
