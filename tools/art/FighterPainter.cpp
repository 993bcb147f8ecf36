/*
 * Paints a fighter by passing each picture suffix to the head, torso or limb painter, and builds
 * whole figures by moving the context to each placed part in turn. Parts are drawn in the order
 * given, so later ones cover earlier ones. The placing and tinting helpers are free functions so
 * that a preview composed from finished pictures can follow the same rules as a figure painted as
 * vectors.
 */
#include "tools/art/FighterPainter.h"

#include "tools/art/HeadPainter.h"
#include "tools/art/LimbPainter.h"
#include "tools/art/TorsoPainter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

// Straight-line length of a part's joint offset, whichever way it points: (0.3, -0.4) gives 0.5.
double jointLength(const Rig& rig, const std::string& part) {
    const RigPart& p = rig.part(part);
    return std::hypot(p.jointX, p.jointY);
}

} // namespace

// The look, ink and rig are held by reference and must outlive the painter.
FighterPainter::FighterPainter(const FighterLook& look, const Ink& ink, const Rig& rig)
    : look_(look), ink_(ink), rig_(rig) {}

void FighterPainter::paintPart(cairo_t* cr, const std::string& picture) const {
    // The limb lengths are taken from the front joints and serve both sides, because front and
    // back limbs share one picture.
    const LimbPainter limbs(look_, ink_, jointLength(rig_, "forearm_front"),
                            jointLength(rig_, "fist_front"), jointLength(rig_, "shin_front"),
                            jointLength(rig_, "foot_front"));
    if (picture == "head") {
        HeadPainter(look_, ink_).paint(cr);
    } else if (picture == "torso") {
        TorsoPainter(look_, ink_).paint(cr);
    } else if (picture == "upperarm") {
        limbs.upperArm(cr);
    } else if (picture == "forearm") {
        limbs.foreArm(cr);
    } else if (picture == "fist") {
        limbs.fist(cr);
    } else if (picture == "thigh") {
        limbs.thigh(cr);
    } else if (picture == "shin") {
        limbs.shin(cr);
    } else if (picture == "foot") {
        limbs.foot(cr);
    } else {
        throw std::runtime_error("no painter for part picture '" + picture + "'");
    }
}

void paintIdleFigure(cairo_t* cr, const FighterLook& look, const Ink& ink, const Rig& rig, double x,
                     double groundY, double scale, bool faceRight) {
    cairo_save(cr);
    cairo_translate(cr, x, groundY);
    // The figure faces left as drawn, so facing right needs a negative x scale: at 50 pixels per
    // unit, a point 0.4 units right of the feet lands 20 pixels left of x.
    cairo_scale(cr, faceRight ? -scale : scale, scale);
    FighterPainter(look, ink, rig).paintFigure(cr, rig.placeIdle());
    cairo_restore(cr);
}

void enterPlacedPart(cairo_t* cr, const PlacedPart& p, double scale) {
    // Moving before rotating keeps the position itself from being turned. Only the position is
    // scaled, not the context: (1, 2) at scale 100 moves by (100, -200).
    cairo_translate(cr, p.x * scale, -p.y * scale);
    // World angles turn counter-clockwise with y up; cairo's y points down.
    cairo_rotate(cr, -p.angle);
}

void tintThrough(cairo_t* cr, cairo_pattern_t* mask, const double* tint) {
    // Painting near-black over the part with alpha (1 - tint) multiplies it by the tint; the
    // dark blue keeps the shadow cool, as the tint's stronger blue channel asks.
    const double avg = (tint[0] + tint[1] + tint[2]) / 3.0;
    // A tint of (0.6, 0.6, 0.75) averages 0.65, so the overlay has alpha 0.35 and blue 0.1 * 0.6 =
    // 0.06. A tint without extra blue gives plain black.
    cairo_set_source_rgba(cr, 0.0, 0.0, std::max(0.0, tint[2] - avg) * 0.6, 1.0 - avg);
    cairo_mask(cr, mask);
}

void FighterPainter::paintFigure(cairo_t* cr, const std::vector<PlacedPart>& parts) const {
    for (const PlacedPart& p : parts) {
        cairo_save(cr);
        enterPlacedPart(cr, p, 1.0);
        if (p.part->back) {
            // The part is collected in a group so its overlapping shapes become one picture, which
            // can then serve as the tint's mask and be darkened evenly.
            cairo_push_group(cr);
            paintPart(cr, p.part->picture);
            cairo_pattern_t* group = cairo_pop_group(cr);
            cairo_set_source(cr, group);
            cairo_paint(cr);
            tintThrough(cr, group, rig_.backTint());
            cairo_pattern_destroy(group);
        } else {
            paintPart(cr, p.part->picture);
        }
        cairo_restore(cr);
    }
}

} // namespace artgen
