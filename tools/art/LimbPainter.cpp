/*
 * Paints the six parts of an arm or leg, each in its own frame, with the clothing chosen by the
 * strings and flags of the fighter's look. A part usually starts with a base shape, and garments,
 * cuffs or soles go over it. Where a pattern or a clipped garment has covered the outline, the
 * outline is stroked again at the end. Each Ink call and each clip clears the path, so the same
 * capsule is often built several times.
 */
#include "tools/art/LimbPainter.h"

#include "tools/art/OutfitPattern.h"
#include "tools/art/Shapes.h"

#include <cmath>

namespace artgen {

// The look and the ink are held by reference and must outlive the painter; the four lengths are
// copied.
LimbPainter::LimbPainter(const FighterLook& look, const Ink& ink, double upperArm, double foreArm,
                         double thigh, double shin)
    : look_(look), ink_(ink), upperArm_(upperArm), foreArm_(foreArm), thigh_(thigh), shin_(shin) {}

Colour LimbPainter::sleeveColour() const {
    // A vest has no sleeves of its own, so the shirt colour shows on the arms.
    return look_.front == "vest" ? look_.shirt : look_.top;
}

// Fills the capsule, lays the pattern inside it and strokes the edge again, because the pattern
// covers the inner half of the first outline.
void LimbPainter::sleeveCapsule(cairo_t* cr, double length, double r0, double r1, const Colour& c,
                                bool patterned) const {
    shapes::capsule(cr, 0, 0, r0, 0, length, r1);
    ink_.shaded(cr, c);
    if (patterned && look_.pattern != "none") {
        cairo_save(cr);
        shapes::capsule(cr, 0, 0, r0, 0, length, r1);
        cairo_clip(cr);
        // The area reaches 0.3 past the axis and both ends. The widest radius is 0.15 times the
        // limb factor, so a factor up to 2 stays covered.
        paintOutfitPattern(cr, look_, -0.3, -0.3, 0.3, length + 0.3);
        cairo_restore(cr);
        shapes::capsule(cr, 0, 0, r0, 0, length, r1);
        ink_.stroke(cr);
    }
}

void LimbPainter::upperArm(cairo_t* cr) const {
    const double l = look_.limbs;
    const double r0 = LimbSizes::kShoulder * l;
    const double r1 = LimbSizes::kElbow * l;
    if (look_.sleeves == "short") {
        // The bare arm is drawn slimmer than the sleeve, 0.92 against 1.06 of the shoulder radius,
        // so that the sleeve stands out around it.
        sleeveCapsule(cr, upperArm_, r0 * 0.92, r1, look_.skin, false);
        cairo_save(cr);
        shapes::capsule(cr, 0, 0, r0 * 1.06, 0, upperArm_, r1 * 1.06);
        cairo_clip(cr);
        // Ends the sleeve halfway down the arm: the top is at -0.5, so a height of 0.5 plus half
        // the length stops at 0.2 for an arm of 0.4.
        cairo_rectangle(cr, -0.5, -0.5, 1.0, 0.5 + upperArm_ * 0.5);
        ink_.shaded(cr, sleeveColour());
        cairo_restore(cr);
        // The clip cut away the outer part of the sleeve's outline, so the hem, its two short
        // sides and the shoulder curve are drawn after the clip is lifted.
        cairo_move_to(cr, -r0 * 1.05, upperArm_ * 0.5);
        cairo_line_to(cr, r0 * 1.05, upperArm_ * 0.5);
        cairo_line_to(cr, r0 * 1.05, upperArm_ * 0.5 - 0.06);
        cairo_move_to(cr, -r0 * 1.05, upperArm_ * 0.5);
        cairo_line_to(cr, -r0 * 1.05, upperArm_ * 0.5 - 0.06);
        ink_.stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, r0 * 1.06, M_PI, 2 * M_PI);
        ink_.stroke(cr);
        return;
    }
    // Every sleeve kind other than "short" covers the whole upper arm, "rolled" included.
    sleeveCapsule(cr, upperArm_, r0, r1, sleeveColour(), true);
}

void LimbPainter::foreArm(cairo_t* cr) const {
    const double l = look_.limbs;
    const double r0 = LimbSizes::kElbow * l * 0.96;
    const double r1 = LimbSizes::kWrist * l;
    const double len = foreArm_;
    if (look_.sleeves == "long") {
        sleeveCapsule(cr, len, r0, r1, sleeveColour(), true);
        cairo_save(cr);
        shapes::capsule(cr, 0, 0, r0, 0, len, r1);
        cairo_clip(cr);
        // The cuff takes the last 0.1 before the wrist and the round end beyond it; the clip trims
        // the oversized rectangle to the sleeve.
        cairo_rectangle(cr, -0.5, len - 0.1, 1.0, 0.5);
        ink_.shadedNoOutline(cr, look_.cuffs);
        cairo_restore(cr);
        cairo_move_to(cr, -r1 - 0.01, len - 0.1);
        cairo_line_to(cr, r1 + 0.01, len - 0.1);
        ink_.stroke(cr, 0.8);
        // The cuff has covered the inner half of the sleeve's outline, so it is drawn again.
        shapes::capsule(cr, 0, 0, r0, 0, len, r1);
        ink_.stroke(cr);
        return;
    }
    sleeveCapsule(cr, len, r0 * 0.92, r1 * 0.95, look_.skin, false);
    if (look_.sleeves == "rolled") {
        // The roll runs from half a radius above the elbow to one radius below it. With a limb
        // factor of 1 the radius is about 0.121, giving -0.06 to 0.121.
        shapes::roundedRect(cr, -r0 * 1.08, -r0 * 0.5, r0 * 2.16, r0 * 1.5, r0 * 0.6);
        ink_.shaded(cr, sleeveColour());
        cairo_move_to(cr, -r0, r0 * 0.35);
        cairo_line_to(cr, r0, r0 * 0.35);
        ink_.stroke(cr, 0.6);
    }
}

void LimbPainter::fist(cairo_t* cr) const {
    // Cartoon fists are big: they are what the player watches in a fight.
    const double l = 1.3 * std::sqrt(look_.limbs);
    if (look_.gloves) {
        const Colour& g = look_.glove;
        shapes::ellipse(cr, 0.0, 0.2 * l, 0.19 * l, 0.2 * l);
        shapes::ellipse(cr, -0.14 * l, 0.1 * l, 0.085 * l, 0.1 * l);
        // Hand and thumb are outlined as one silhouette; the crease between them is added as a
        // thinner line.
        ink_.shadedUnion(cr, g);
        cairo_move_to(cr, -0.1 * l, 0.02 * l);
        cairo_curve_to(cr, -0.06 * l, 0.12 * l, -0.08 * l, 0.2 * l, -0.15 * l, 0.22 * l);
        ink_.stroke(cr, 0.6);
        shapes::roundedRect(cr, -0.12 * l, -0.06, 0.24 * l, 0.12, 0.04);
        ink_.shaded(cr, Colour{0.97, 0.97, 0.95, 1.0});
        shapes::ellipse(cr, 0.05 * l, 0.16 * l, 0.06 * l, 0.09 * l);
        ink_.fill(cr, Colour{1, 1, 1, 0.35});
        return;
    }
    const Colour& s = look_.skin;
    shapes::roundedRect(cr, -0.13 * l, 0.0, 0.26 * l, 0.27 * l, 0.1 * l);
    for (int i = 0; i < 4; ++i) {
        shapes::ellipse(cr, -0.11 * l, (0.05 + i * 0.062) * l, 0.05 * l, 0.04 * l);
    }
    ink_.shadedUnion(cr, s);
    // Starts at 1 because four fingers have three gaps. The first line, at 0.082, lies between
    // finger centres at 0.05 and 0.112.
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, -0.15 * l, (0.02 + i * 0.062) * l);
        cairo_line_to(cr, -0.05 * l, (0.02 + i * 0.062) * l);
    }
    ink_.stroke(cr, 0.55);
    // Thumb folded across the front of the fingers.
    cairo_save(cr);
    cairo_translate(cr, -0.04 * l, 0.09 * l);
    cairo_rotate(cr, 0.5);
    shapes::ellipse(cr, 0.0, 0.0, 0.045 * l, 0.085 * l);
    // The path keeps its tilt after the restore, while the gradient and the outline are set up in
    // the untilted frame of the hand.
    cairo_restore(cr);
    ink_.scaled(0.8).shaded(cr, s.lighter(0.04));
}

void LimbPainter::thigh(cairo_t* cr) const {
    const double l = look_.limbs;
    shapes::capsule(cr, 0, 0, LimbSizes::kHip * l, 0, thigh_, LimbSizes::kKnee * l);
    ink_.shaded(cr, look_.legColour());
    // The crease belongs to trousers, so a look with a skirt goes without it.
    if (!look_.skirt()) {
        cairo_move_to(cr, -0.05 * l, 0.12);
        cairo_line_to(cr, -0.04 * l, thigh_ - 0.08);
        Ink::line(cr, look_.legColour().darker(0.3).withAlpha(0.6), 0.012);
    }
}

void LimbPainter::shin(cairo_t* cr) const {
    const double l = look_.limbs;
    // Slightly narrower than the thigh's end at the same knee.
    const double r0 = LimbSizes::kKnee * l * 0.96;
    const double r1 = LimbSizes::kAnkle * l;
    shapes::capsule(cr, 0, 0, r0, 0, shin_, r1);
    ink_.shaded(cr, look_.legColour());
    if (look_.shoes == "boots") {
        // The boot shaft covers the lower half of the shin and ends 0.06 past the ankle.
        shapes::roundedRect(cr, -r1 - 0.03, shin_ * 0.5, (r1 + 0.03) * 2, shin_ * 0.5 + 0.06, 0.05);
        ink_.shaded(cr, look_.shoeColour);
        cairo_move_to(cr, -r1 - 0.03, shin_ * 0.5 + 0.07);
        cairo_line_to(cr, r1 + 0.03, shin_ * 0.5 + 0.07);
        ink_.stroke(cr, 0.5);
    } else if (!look_.skirt()) {
        // Trouser hem flares a little over the shoe.
        cairo_move_to(cr, -r1 - 0.005, shin_ - 0.14);
        cairo_line_to(cr, r1 + 0.005, shin_ - 0.14);
        cairo_line_to(cr, r1 + 0.035, shin_ + 0.06);
        cairo_line_to(cr, -r1 - 0.035, shin_ + 0.06);
        cairo_close_path(cr);
        ink_.shaded(cr, look_.legColour());
    }
}

// The toes point towards negative x and the ground lies at y 0.16 (sole). Heels have their own
// outline; the other shoes share one, adjusted by top and toe.
void LimbPainter::foot(cairo_t* cr) const {
    const Colour& c = look_.shoeColour;
    const std::string& s = look_.shoes;
    const double sole = 0.16;
    if (s == "heels") {
        cairo_move_to(cr, 0.13, -0.05);
        cairo_curve_to(cr, 0.17, 0.02, 0.16, 0.08, 0.12, 0.09);
        cairo_line_to(cr, -0.05, 0.09);
        cairo_curve_to(cr, -0.15, 0.1, -0.2, sole, -0.3, sole);
        cairo_line_to(cr, -0.44, sole);
        cairo_curve_to(cr, -0.47, sole, -0.47, 0.08, -0.4, 0.07);
        cairo_curve_to(cr, -0.3, 0.04, -0.2, 0.0, -0.1, -0.02);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
        // The block fills the space between the raised back of the shoe, near y 0.09, and the
        // ground.
        cairo_move_to(cr, 0.06, 0.08);
        cairo_line_to(cr, 0.13, 0.08);
        cairo_line_to(cr, 0.12, sole);
        cairo_line_to(cr, 0.08, sole);
        cairo_close_path(cr);
        ink_.shaded(cr, c.darker(0.3));
        return;
    }
    const double top = s == "boots" ? -0.13 : -0.07;
    const double toe = s == "sneakers" ? -0.44 : -0.46;
    cairo_move_to(cr, 0.14, top);
    cairo_curve_to(cr, 0.19, 0.02, 0.19, sole - 0.04, 0.16, sole);
    cairo_line_to(cr, toe + 0.06, sole);
    cairo_curve_to(cr, toe - 0.02, sole, toe - 0.02, 0.03, toe + 0.06, 0.01);
    cairo_curve_to(cr, -0.25, -0.02, -0.15, top, -0.08, top);
    cairo_close_path(cr);
    ink_.shaded(cr, c);
    if (s == "sneakers") {
        // Runs from -0.45 to 0.17 and ends 0.01 below the sole line, so the pale rim covers the
        // lower edge of the shoe.
        shapes::roundedRect(cr, toe - 0.01, sole - 0.06, 0.62, 0.07, 0.03);
        ink_.shaded(cr, Colour{0.97, 0.97, 0.97, 1.0});
        cairo_move_to(cr, -0.22, 0.07);
        cairo_curve_to(cr, -0.1, 0.02, 0.0, 0.0, 0.1, -0.04);
        Ink::line(cr, look_.partyMain, 0.04);
    } else {
        cairo_rectangle(cr, toe + 0.02, sole - 0.035, 0.6, 0.035);
        ink_.fill(cr, c.darker(0.5));
        cairo_move_to(cr, toe + 0.04, sole - 0.035);
        cairo_line_to(cr, 0.17, sole - 0.035);
        ink_.stroke(cr, 0.5);
        shapes::ellipse(cr, -0.3, 0.04, 0.07, 0.025);
        ink_.fill(cr, Colour{1, 1, 1, 0.35});
    }
}

} // namespace artgen
