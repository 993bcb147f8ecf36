/*
 * Paints a fighter's torso in layers, from the neck and hips at the back to the party pin in
 * front, all in one coordinate system with the hip joint at the origin and negative y upwards. A
 * single body outline, shaped by the look's shoulders, belly and hem, serves as fill, as clip and
 * as stroke, so the pattern and the belt follow the same silhouette. The garment details hang on a
 * few fixed heights and on a front seam placed left of the middle. Text settings in the look
 * choose between variants, and the painting order decides which layer hides the edges of another.
 */
#include "tools/art/TorsoPainter.h"

#include "tools/art/OutfitPattern.h"
#include "tools/art/Shapes.h"

#include <cmath>

namespace artgen {

namespace {

// Heights and positions shared by several methods. The neck and the front seam lie left of zero,
// towards the side the fighter faces.
constexpr double kShoulderY = -1.12;
constexpr double kNeckX = -0.03;
constexpr double kNeckY = -1.26;
// The height where the two lapels and the shirt triangle meet. The tie under lapels measures its
// tip from here as well, so moving it shifts both.
constexpr double kOpeningBottom = -0.5;

} // namespace

// Both the look and the ink are kept as references and must outlive the painter. The shoulders
// setting is a factor: 1.2 puts the shoulder points at x = -0.48 and 0.504, while the front seam
// stays at -0.1.
TorsoPainter::TorsoPainter(const FighterLook& look, const Ink& ink)
    : look_(look), ink_(ink), centre_(-0.1), shoulderL_(-0.4 * look.shoulders),
      shoulderR_(0.42 * look.shoulders), hem_(look.hem) {}

void TorsoPainter::bodyPath(cairo_t* cr) const {
    const double b = look_.belly;
    const double waist = 0.35 + (look_.shoulders - 1.0) * 0.3;
    const double hip = 0.36 + (look_.shoulders - 1.0) * 0.2;
    shapes::smoothClosed(cr, {{kNeckX - 0.12, kShoulderY - 0.07},
                              {shoulderL_ + 0.05, kShoulderY - 0.03},
                              {shoulderL_ - 0.02, kShoulderY + 0.18},
                              {-waist - b * 0.6, -0.55},
                              {-waist - b, -0.2},
                              {-hip - b * 0.4, hem_ - 0.06},
                              {-hip - b * 0.3 + 0.04, hem_},
                              {0.0, hem_ + 0.015},
                              {hip - 0.04, hem_},
                              {hip + 0.01, hem_ - 0.06},
                              {waist, -0.45},
                              {shoulderR_ + 0.02, kShoulderY + 0.2},
                              {shoulderR_ - 0.05, kShoulderY - 0.03},
                              {kNeckX + 0.14, kShoulderY - 0.07},
                              {kNeckX, kShoulderY - 0.04}});
}

// The order of the calls is the stacking order. The collar comes after the accessory so that it
// covers the upper ends of scarves and straps, neckwear lies on the collar, and the pin goes last
// so that nothing hides it.
void TorsoPainter::paint(cairo_t* cr) const {
    // Neck first: the collar covers its base and the head covers its top.
    shapes::roundedRect(cr, kNeckX - 0.13, kNeckY - 0.14, 0.24, 0.34, 0.08);
    ink_.shaded(cr, look_.skin);
    hips(cr);
    // With a vest the body itself is the shirt, and front() lays the vest over it.
    const Colour body = look_.front == "vest" ? look_.shirt : look_.top;
    bodyPath(cr);
    ink_.shaded(cr, body);
    if (look_.pattern != "none") {
        cairo_save(cr);
        // The outline is built again for the clip and once more for the stroke, since shading and
        // cairo_clip both use the path up. The last stroke restores the half of the outline that
        // lies inside the body, which the pattern may have painted over. It must come after the
        // restore, or the clip would cut off its outer half.
        bodyPath(cr);
        cairo_clip(cr);
        paintOutfitPattern(cr, look_, -0.7, -1.5, 0.7, 0.6);
        cairo_restore(cr);
        bodyPath(cr);
        ink_.stroke(cr);
    }
    front(cr);
    belt(cr);
    if (look_.hasSuspenders) {
        // The straps stand at x = -0.27 and 0.15 and lean outwards by 0.06 at the top, towards the
        // shoulders.
        for (double x : {centre_ - 0.17, centre_ + 0.25}) {
            cairo_move_to(cr, x + (x < centre_ ? -0.06 : 0.06), kShoulderY);
            cairo_line_to(cr, x, -0.05);
            // Ink::line uses up the path, so a copy is taken for the second pass. The wide dark
            // line below and the narrower coloured one above leave an outline of 0.015 on each
            // side. The copy belongs to this loop and is released in every round.
            cairo_path_t* p = cairo_copy_path(cr);
            Ink::line(cr, ink_.outline(), 0.09);
            cairo_append_path(cr, p);
            Ink::line(cr, look_.suspenders, 0.06);
            cairo_path_destroy(p);
            button(cr, x, -0.1);
        }
    }
    accessory(cr);
    collar(cr);
    neckwear(cr);
    partyPin(cr);
}

// Painted before the body, whose lower part covers the upper edge. The belly widens both sides
// here, unlike in bodyPath: shoulders 1.0 and belly 0.1 give a half width of 0.40.
void TorsoPainter::hips(cairo_t* cr) const {
    const double hip = 0.37 + (look_.shoulders - 1.0) * 0.2 + look_.belly * 0.3;
    if (look_.skirt()) {
        cairo_move_to(cr, -hip, -0.1);
        cairo_line_to(cr, hip, -0.1);
        cairo_curve_to(cr, hip + 0.06, 0.15, hip + 0.1, 0.35, hip + 0.12, 0.46);
        cairo_curve_to(cr, 0.2, 0.5, -0.2, 0.5, -hip - 0.14, 0.46);
        cairo_curve_to(cr, -hip - 0.1, 0.35, -hip - 0.06, 0.15, -hip, -0.1);
        cairo_close_path(cr);
        ink_.shaded(cr, look_.bottomColour);
        // Two folds, spread by the factor 1.3 towards the hem: the one at -0.15 ends at -0.195,
        // the one at 0.12 ends at 0.156.
        for (double x : {-0.15, 0.12}) {
            cairo_move_to(cr, x, 0.1);
            cairo_line_to(cr, x * 1.3, 0.44);
        }
        ink_.stroke(cr, 0.45);
        return;
    }
    shapes::roundedRect(cr, -hip, -0.25, hip * 2, 0.45, 0.16);
    ink_.shaded(cr, look_.bottomColour);
}

// The colour is mixed from the top and the cuffs whatever the button sits on, so vest, shirt front
// and suspenders get the same buttons.
void TorsoPainter::button(cairo_t* cr, double x, double y) const {
    shapes::ellipse(cr, x, y, 0.028, 0.028);
    ink_.scaled(0.6).flat(cr, look_.top.darker(0.35).mixedWith(look_.cuffs, 0.3));
}

// A front setting that matches none of the names adds nothing, which leaves the plain body.
void TorsoPainter::front(cairo_t* cr) const {
    const std::string& f = look_.front;
    const double x = centre_;
    if (f == "lapels") {
        lapels(cr);
        button(cr, x + 0.02, -0.4);
        button(cr, x + 0.02, -0.22);
    } else if (f == "vest") {
        vest(cr);
    } else if (f == "zip") {
        cairo_move_to(cr, x, kShoulderY);
        cairo_line_to(cr, x, hem_);
        ink_.stroke(cr, 0.7);
        // The teeth are gathered into one path and drawn together. Their number follows the hem,
        // so a longer jacket gets more teeth at the same spacing.
        for (double y = kShoulderY + 0.08; y < hem_; y += 0.06) {
            cairo_move_to(cr, x - 0.018, y);
            cairo_line_to(cr, x + 0.018, y);
        }
        Ink::line(cr, Colour{0.85, 0.85, 0.9, 0.9}, 0.012);
        shapes::roundedRect(cr, x - 0.025, -0.95, 0.05, 0.1, 0.02);
        ink_.scaled(0.6).flat(cr, Colour{0.85, 0.86, 0.9, 1.0});
        // A stripe down each side in the party colour is this jacket's whole point.
        cairo_move_to(cr, shoulderR_ - 0.07, kShoulderY + 0.05);
        cairo_curve_to(cr, shoulderR_ - 0.04, -0.6, 0.33, -0.3, 0.33, hem_ - 0.02);
        Ink::line(cr, look_.cuffs, 0.04);
    } else if (f == "buttons") {
        cairo_move_to(cr, x, kShoulderY + 0.02);
        cairo_line_to(cr, x, hem_);
        ink_.stroke(cr, 0.6);
        // The spacing is fixed and the hem sets the count. With the hem at 0 the buttons fall at
        // -0.98, -0.76, -0.54, -0.32 and -0.10; the margin of 0.05 keeps the last one off the
        // edge.
        for (double y = -0.98; y < hem_ - 0.05; y += 0.22) {
            button(cr, x + 0.035, y);
        }
        // Breast pocket on the visible side.
        shapes::roundedRect(cr, 0.08, -0.86, 0.17, 0.15, 0.03);
        ink_.scaled(0.6).shaded(cr, look_.top.darker(0.08));
    } else if (f == "open") {
        cairo_move_to(cr, x - 0.12, kShoulderY - 0.02);
        cairo_line_to(cr, x + 0.14, kShoulderY - 0.02);
        cairo_line_to(cr, x + 0.1, hem_ - 0.01);
        cairo_line_to(cr, x - 0.08, hem_ - 0.01);
        cairo_close_path(cr);
        ink_.shaded(cr, look_.shirt);
        for (double y = -0.92; y < hem_ - 0.05; y += 0.24) {
            button(cr, x + 0.14, y);
        }
    }
}

// The shirt triangle goes first and the two flaps then cover its slanting sides, so its outline
// does not show beside them. The flaps are a darker shade of the top, which sets them off from the
// jacket.
void TorsoPainter::lapels(cairo_t* cr) const {
    const double x = centre_;
    cairo_move_to(cr, x - 0.14, kShoulderY - 0.04);
    cairo_line_to(cr, x + 0.17, kShoulderY - 0.04);
    cairo_line_to(cr, x + 0.01, kOpeningBottom);
    cairo_close_path(cr);
    ink_.shaded(cr, look_.shirt);
    const Colour lapel = look_.top.darker(0.16);
    cairo_move_to(cr, x - 0.14, kShoulderY - 0.05);
    cairo_line_to(cr, x - 0.25, -0.95);
    cairo_line_to(cr, x - 0.15, -0.9);
    cairo_line_to(cr, x + 0.01, kOpeningBottom);
    cairo_close_path(cr);
    ink_.shaded(cr, lapel);
    cairo_move_to(cr, x + 0.17, kShoulderY - 0.05);
    cairo_line_to(cr, x + 0.3, -0.94);
    cairo_line_to(cr, x + 0.19, -0.88);
    cairo_line_to(cr, x + 0.01, kOpeningBottom);
    cairo_close_path(cr);
    ink_.shaded(cr, lapel);
}

void TorsoPainter::vest(cairo_t* cr) const {
    const double x = centre_;
    const double b = look_.belly;
    cairo_move_to(cr, x - 0.1, kShoulderY + 0.02);
    // The belly pushes the front edge out and leaves the back edge near x = 0.35, matching
    // bodyPath. The lower edge hangs 0.04 to 0.1 below the hem, so the vest covers the end of the
    // shirt.
    cairo_curve_to(cr, -0.3 - b * 0.5, -0.9, -0.38 - b, -0.6, -0.36 - b, -0.2);
    cairo_line_to(cr, -0.34 - b * 0.4, hem_ + 0.04);
    cairo_line_to(cr, x, hem_ + 0.1);
    cairo_line_to(cr, 0.34, hem_ + 0.04);
    cairo_line_to(cr, 0.35, -0.5);
    cairo_curve_to(cr, 0.34, -0.85, 0.25, -1.0, x + 0.14, kShoulderY + 0.02);
    cairo_line_to(cr, x + 0.01, -0.72);
    cairo_close_path(cr);
    ink_.shaded(cr, look_.vest);
    for (double y = -0.6; y < hem_; y += 0.17) {
        button(cr, x + 0.02, y);
    }
}

void TorsoPainter::neckwear(cairo_t* cr) const {
    const double x = centre_ + 0.02;
    const double y = kShoulderY - 0.02;
    const Colour& c = look_.neckwearColour;
    if (look_.neckwear == "tie") {
        // Under lapels the tip comes to -0.44, just below the point where they meet; with other
        // fronts it hangs down to -0.35.
        const double tip = look_.front == "lapels" ? kOpeningBottom + 0.06 : -0.35;
        cairo_move_to(cr, x - 0.045, y + 0.07);
        cairo_line_to(cr, x + 0.045, y + 0.07);
        cairo_line_to(cr, x + 0.08, tip - 0.08);
        cairo_line_to(cr, x, tip);
        cairo_line_to(cr, x - 0.08, tip - 0.08);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
        // The knot follows the blade so that it hides the blade's flat top at y + 0.07.
        shapes::roundedRect(cr, x - 0.06, y - 0.02, 0.12, 0.1, 0.03);
        ink_.shaded(cr, c);
    } else if (look_.neckwear == "bowtie") {
        // Both wings are triangles touching at one point, shaded as one path. The knot drawn next
        // covers that point.
        cairo_move_to(cr, x, y + 0.04);
        cairo_line_to(cr, x - 0.15, y - 0.04);
        cairo_line_to(cr, x - 0.15, y + 0.13);
        cairo_close_path(cr);
        cairo_move_to(cr, x, y + 0.04);
        cairo_line_to(cr, x + 0.15, y - 0.04);
        cairo_line_to(cr, x + 0.15, y + 0.13);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
        shapes::roundedRect(cr, x - 0.04, y - 0.0, 0.08, 0.09, 0.03);
        ink_.shaded(cr, c.darker(0.1));
    }
}

void TorsoPainter::collar(cairo_t* cr) const {
    const double x = kNeckX;
    const double y = kShoulderY - 0.06;
    const std::string& c = look_.collar;
    if (c == "shirt" || c == "polo") {
        // Shirt and polo share the same two flaps; the polo takes its colour from the garment and
        // gets two buttons as well.
        const Colour col = c == "polo" ? look_.top.lighter(0.1) : look_.shirt;
        cairo_move_to(cr, x - 0.15, y - 0.05);
        cairo_line_to(cr, x - 0.01, y + 0.12);
        cairo_line_to(cr, x - 0.2, y + 0.1);
        cairo_close_path(cr);
        cairo_move_to(cr, x + 0.13, y - 0.05);
        cairo_line_to(cr, x + 0.0, y + 0.12);
        cairo_line_to(cr, x + 0.2, y + 0.09);
        cairo_close_path(cr);
        ink_.shaded(cr, col);
        if (c == "polo") {
            button(cr, x - 0.01, y + 0.2);
            button(cr, x - 0.01, y + 0.3);
        }
    } else if (c == "turtleneck") {
        shapes::roundedRect(cr, x - 0.16, y - 0.16, 0.3, 0.22, 0.08);
        ink_.shaded(cr, look_.shirt);
        cairo_move_to(cr, x - 0.14, y - 0.06);
        cairo_line_to(cr, x + 0.12, y - 0.06);
        ink_.stroke(cr, 0.45);
    } else {
        // Any other collar name lands here, so the neckline always gets an edge. The two curves
        // bound a crescent: at its middle the lower one is at y + 0.10 and the upper one at y +
        // 0.04, a band 0.06 thick.
        cairo_move_to(cr, x - 0.17, y - 0.02);
        cairo_curve_to(cr, x - 0.1, y + 0.14, x + 0.1, y + 0.14, x + 0.17, y - 0.02);
        cairo_curve_to(cr, x + 0.1, y + 0.06, x - 0.1, y + 0.06, x - 0.17, y - 0.02);
        cairo_close_path(cr);
        ink_.shaded(cr, look_.shirt);
    }
}

void TorsoPainter::belt(cairo_t* cr) const {
    if (!look_.hasBelt) {
        return;
    }
    const double w = 0.38 + look_.belly * 0.5;
    // The smaller value is the higher one, so a short garment lifts the belt with it. A hem at 0.2
    // gives -0.02, a hem at 0 gives -0.12.
    const double y = std::min(hem_ - 0.12, -0.02);
    cairo_save(cr);
    // The strip is made wider than the body and cut by the clip, so its ends follow the silhouette
    // for any belly. The buckle waits until the clip is lifted.
    bodyPath(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, -w - 0.3, y, w * 2 + 0.6, 0.08);
    ink_.shaded(cr, look_.belt);
    cairo_restore(cr);
    shapes::roundedRect(cr, centre_ - 0.05, y - 0.01, 0.1, 0.1, 0.02);
    ink_.scaled(0.7).flat(cr, Colour{0.95, 0.8, 0.3, 1.0});
}

void TorsoPainter::partyPin(cairo_t* cr) const {
    const double x = 0.15;
    const double y = -0.84;
    // Two ribbon tails. The factors spread them downwards: the right one starts at x = 0.165 and
    // ends around 0.222. The rosette painted next covers their tips.
    for (double dx : {-0.03, 0.03}) {
        cairo_move_to(cr, x + dx * 0.5, y);
        cairo_line_to(cr, x + dx * 2.4 - 0.02, y + 0.15);
        cairo_line_to(cr, x + dx * 2.4 + 0.02, y + 0.13);
        cairo_close_path(cr);
    }
    ink_.scaled(0.6).shaded(cr, look_.partyDark);
    // An inner radius of 0.06 close to the outer 0.085 turns ten tips into a scalloped rosette
    // rather than a pointed star.
    shapes::star(cr, x, y, 0.085, 0.06, 10);
    ink_.scaled(0.7).shaded(cr, look_.partyMain);
    shapes::star(cr, x, y + 0.003, 0.045, 0.02, 5);
    ink_.fill(cr, Colour{1, 1, 1, 1});
}

void TorsoPainter::accessory(cairo_t* cr) const {
    const std::string& k = look_.accessory;
    const Colour& c = look_.accessoryColour;
    const Colour& c2 = look_.accessoryColour2;
    if (k == "pearls") {
        for (int i = 0; i <= 8; ++i) {
            // Nine pearls on an arc from 18 to 162 degrees. As y points down, the positive sine
            // makes the string hang: the middle pearl sits at y = -0.98, straight below the neck.
            // Each is inked separately and overlaps the one before.
            const double a = M_PI * (0.1 + 0.8 * i / 8.0);
            shapes::ellipse(cr, kNeckX + 0.19 * std::cos(a), kShoulderY - 0.02 + 0.16 * std::sin(a),
                            0.035, 0.035);
            ink_.scaled(0.5).shaded(cr, c);
        }
    } else if (k == "scarf") {
        shapes::roundedRect(cr, kNeckX - 0.2, kShoulderY - 0.1, 0.38, 0.16, 0.07);
        ink_.shaded(cr, c);
        cairo_move_to(cr, kNeckX - 0.12, kShoulderY);
        cairo_line_to(cr, kNeckX - 0.02, kShoulderY);
        cairo_line_to(cr, kNeckX - 0.06, -0.45);
        cairo_line_to(cr, kNeckX - 0.2, -0.47);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
        // Four stripes, at y = -0.95 to -0.59. The shift that grows with y moves their ends to the
        // left as the tail slants, so they stay on the cloth.
        for (double y = -0.95; y < -0.5; y += 0.12) {
            cairo_move_to(cr, kNeckX - 0.14 + (y + 0.95) * -0.12, y);
            cairo_line_to(cr, kNeckX - 0.03 + (y + 0.95) * -0.06, y + 0.01);
        }
        Ink::line(cr, c2, 0.04);
        cairo_move_to(cr, kNeckX - 0.2, -0.47);
        cairo_line_to(cr, kNeckX - 0.06, -0.45);
        Ink::line(cr, c2, 0.03);
    } else if (k == "sash") {
        // The upper corners move with the back shoulder, while the lower ones at the front hip are
        // fixed.
        cairo_move_to(cr, shoulderR_ - 0.12, kShoulderY - 0.04);
        cairo_line_to(cr, shoulderR_ + 0.02, kShoulderY + 0.08);
        cairo_line_to(cr, -0.3, -0.02);
        cairo_line_to(cr, -0.38, -0.18);
        cairo_close_path(cr);
        ink_.shaded(cr, c);
        cairo_move_to(cr, shoulderR_ - 0.07, kShoulderY + 0.03);
        cairo_line_to(cr, -0.34, -0.1);
        Ink::line(cr, c2, 0.03);
        shapes::star(cr, 0.02, -0.58, 0.08, 0.035, 5, 0.5);
        ink_.scaled(0.6).flat(cr, c2);
    } else if (k == "lanyard") {
        cairo_move_to(cr, kNeckX - 0.13, kShoulderY - 0.04);
        cairo_line_to(cr, centre_ + 0.02, -0.68);
        cairo_line_to(cr, kNeckX + 0.14, kShoulderY - 0.04);
        // Drawn in two passes like the suspenders, with a copy of the path for the second. The
        // card comes afterwards and covers the point where the straps meet.
        cairo_path_t* p = cairo_copy_path(cr);
        Ink::line(cr, ink_.outline(), 0.06);
        cairo_append_path(cr, p);
        Ink::line(cr, c, 0.035);
        cairo_path_destroy(p);
        shapes::roundedRect(cr, centre_ - 0.1, -0.7, 0.24, 0.3, 0.03);
        ink_.shaded(cr, c2);
        cairo_rectangle(cr, centre_ - 0.1, -0.7, 0.24, 0.08);
        ink_.fill(cr, c);
        shapes::ellipse(cr, centre_ + 0.02, -0.5, 0.05, 0.05);
        ink_.scaled(0.5).flat(cr, c.lighter(0.4));
        // The header strip was filled over the card's edge, so the card is outlined once more.
        shapes::roundedRect(cr, centre_ - 0.1, -0.7, 0.24, 0.3, 0.03);
        ink_.stroke(cr);
    }
}

} // namespace artgen
