/*
 * Draws a hand-held weapon chosen by the look's kind string, either at fighter size or as a
 * centred icon. All four drawings share one frame, with the grip at the origin and the tip towards
 * -y, so the icon path needs just a matrix and a heavier ink before it calls the ordinary paint.
 * Each drawing stacks its parts from back to front and asks for their colours by key.
 */
#include "tools/art/HeldPropPainter.h"

#include "tools/art/Shapes.h"

#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

// paintIcon fits its length to these two limits, so a drawing that goes well past them would
// overrun the icon.
constexpr double kTop = -2.9;   // tip, world units above the grip
constexpr double kBottom = 0.7; // butt end below the grip

} // namespace

// Both arguments are kept as references and must outlive the painter.
HeldPropPainter::HeldPropPainter(const FighterLook& look, const Palette& palette)
    : look_(look), palette_(palette) {}

Colour HeldPropPainter::colour(const char* key, const char* fallback) const {
    return palette_.get(look_.special, key, fallback, look_.party);
}

void HeldPropPainter::paint(cairo_t* cr, const Ink& ink) const {
    const std::string& k = look_.specialKind;
    cairo_save(cr);
    if (k == "pen") {
        pen(cr, ink);
    } else if (k == "flag") {
        flag(cr, ink);
    } else if (k == "golfclub") {
        golfClub(cr, ink);
    } else if (k == "umbrella") {
        umbrella(cr, ink);
    } else {
        // A new kind needs its own branch above; an unmatched name, including an empty one, stops
        // here with the fighter's name in the message.
        throw std::runtime_error(look_.name + ": no drawing for held prop '" + k + "'");
    }
    cairo_restore(cr);
}

void HeldPropPainter::paintIcon(cairo_t* cr, double length, const Colour& outline) const {
    // The span is 0.7 + 2.9 = 3.6 units, so a length of 72 pixels gives 20 pixels per unit.
    const double scale = length / (kBottom - kTop);
    cairo_save(cr);
    // Long thin weapons vanish in a small round icon: draw them half again as thick.
    cairo_scale(cr, scale * 1.6, scale);
    // The middle of the span lies at -1.1; shifting by +1.1 puts the tip at -1.8 and the butt at
    // 1.8. This comes after the scaling because the shift is in world units.
    cairo_translate(cr, 0.0, -(kTop + kBottom) / 2.0);
    // Icons are seen small: a heavier outline than on the fighter.
    paint(cr, Ink(outline, 3.4 / scale, 0.32, 0.3));
    cairo_restore(cr);
}

void HeldPropPainter::pen(cairo_t* cr, const Ink& ink) const {
    const Colour barrel = colour("barrel", "party");
    const Colour gold = colour("cap", "gold");
    shapes::roundedRect(cr, -0.17, -1.9, 0.34, 2.55, 0.15);
    ink.shaded(cr, barrel);
    for (double y : {-1.9, -0.35, 0.45}) {
        cairo_rectangle(cr, -0.175, y, 0.35, 0.1);
        ink.shaded(cr, gold);
    }
    shapes::roundedRect(cr, 0.13, -1.75, 0.07, 0.9, 0.03);
    ink.shaded(cr, gold);
    // The nib starts at -1.8, 0.1 inside the barrel's end, so no gap shows at the rounded corners,
    // and it runs up to the tip limit.
    cairo_move_to(cr, -0.15, -1.8);
    cairo_curve_to(cr, -0.14, -2.3, -0.05, -2.6, 0.0, kTop);
    cairo_curve_to(cr, 0.05, -2.6, 0.14, -2.3, 0.15, -1.8);
    cairo_close_path(cr);
    ink.shaded(cr, colour("nib", "gold"));
    cairo_move_to(cr, 0.0, -2.75);
    cairo_line_to(cr, 0.0, -2.2);
    ink.stroke(cr, 0.7);
    shapes::ellipse(cr, 0.0, -2.15, 0.04, 0.04);
    ink.flat(cr, ink.outline());
    shapes::ellipse(cr, -0.07, -1.0, 0.04, 0.5);
    ink.fill(cr, Colour{1, 1, 1, 0.35});
}

void HeldPropPainter::flag(cairo_t* cr, const Ink& ink) const {
    const Colour pole = colour("pole", "gold");
    const Colour cloth = colour("cloth", "party");
    shapes::roundedRect(cr, -0.06, -2.75, 0.12, 3.4, 0.05);
    ink.shaded(cr, pole);
    shapes::ellipse(cr, 0.0, -2.8, 0.11, 0.11);
    ink.shaded(cr, pole);
    // The cloth streams behind the fighter, away from the way it faces.
    cairo_move_to(cr, 0.06, -2.68);
    cairo_curve_to(cr, 0.25, -2.78, 0.42, -2.55, 0.6, -2.65);
    cairo_line_to(cr, 0.6, -1.75);
    cairo_curve_to(cr, 0.42, -1.65, 0.25, -1.88, 0.06, -1.78);
    cairo_close_path(cr);
    ink.shaded(cr, cloth);
    cairo_save(cr);
    // The cloth outline is repeated as a clip, so it must match the one above. The stripes run to
    // x = 0.62, past the cloth's edge at 0.6, and are cut off there.
    cairo_move_to(cr, 0.06, -2.68);
    cairo_curve_to(cr, 0.25, -2.78, 0.42, -2.55, 0.6, -2.65);
    cairo_line_to(cr, 0.6, -1.75);
    cairo_curve_to(cr, 0.42, -1.65, 0.25, -1.88, 0.06, -1.78);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i) {
        const double y = -2.22 + i * 0.18;
        cairo_move_to(cr, 0.06, y + 0.05);
        cairo_curve_to(cr, 0.25, y - 0.05, 0.42, y + 0.18, 0.62, y + 0.08);
    }
    Ink::line(cr, colour("star", "white"), 0.07);
    cairo_restore(cr);
    // Drawn after the restore, free of the cloth's clip, and above the three stripes.
    shapes::star(cr, 0.25, -2.42, 0.14, 0.06, 5);
    ink.scaled(0.7).flat(cr, colour("star", "white"));
}

void HeldPropPainter::golfClub(cairo_t* cr, const Ink& ink) const {
    shapes::roundedRect(cr, -0.035, -2.65, 0.07, 3.2, 0.03);
    ink.shaded(cr, colour("shaft", "steel"));
    shapes::roundedRect(cr, -0.075, -0.4, 0.15, 1.05, 0.06);
    ink.shaded(cr, colour("grip", "party"));
    // Eight slanted marks from -0.3 to 0.54 are gathered into one path and stroked together; the
    // last ends at 0.59, inside the grip's end at 0.65.
    for (double y = -0.3; y < 0.6; y += 0.12) {
        cairo_move_to(cr, -0.07, y);
        cairo_line_to(cr, 0.07, y + 0.05);
    }
    ink.stroke(cr, 0.4);
    cairo_move_to(cr, 0.05, -2.6);
    // The tip limit is a control point here, so the head itself stays a little below it.
    cairo_curve_to(cr, 0.05, -2.85, -0.1, kTop, -0.35, -2.86);
    cairo_curve_to(cr, -0.5, -2.83, -0.52, -2.68, -0.4, -2.62);
    cairo_curve_to(cr, -0.25, -2.58, -0.1, -2.58, 0.05, -2.6);
    cairo_close_path(cr);
    ink.shaded(cr, colour("head", "charcoal"));
    for (double y : {-2.78, -2.7}) {
        cairo_move_to(cr, -0.38, y);
        cairo_line_to(cr, -0.05, y);
    }
    Ink::line(cr, Colour{1, 1, 1, 0.4}, 0.015);
}

void HeldPropPainter::umbrella(cairo_t* cr, const Ink& ink) const {
    const Colour handle = colour("handle", "darkbrown");
    cairo_move_to(cr, 0.0, 0.0);
    cairo_line_to(cr, 0.0, 0.4);
    cairo_arc_negative(cr, -0.17, 0.4, 0.17, 0.0, M_PI);
    // The handle is an open line, so its outline is a wider stroke underneath, showing one ink
    // width on each side of the 0.17 line above it.
    Ink::line(cr, ink.outline(), 0.17 + ink.width() * 2);
    cairo_move_to(cr, 0.0, 0.0);
    cairo_line_to(cr, 0.0, 0.4);
    cairo_arc_negative(cr, -0.17, 0.4, 0.17, 0.0, M_PI);
    Ink::line(cr, handle, 0.17);
    shapes::roundedRect(cr, -0.035, -2.85, 0.07, 2.9, 0.03);
    ink.shaded(cr, Colour{0.75, 0.77, 0.8, 1});
    const Colour canopy = colour("canopy", "party");
    // The furled canopy begins at -2.55 and covers the shaft below that, leaving 0.3 of it as a
    // spike on top.
    cairo_move_to(cr, 0.0, -2.55);
    cairo_curve_to(cr, 0.2, -2.0, 0.26, -0.9, 0.1, -0.35);
    cairo_line_to(cr, -0.1, -0.35);
    cairo_curve_to(cr, -0.26, -0.9, -0.2, -2.0, 0.0, -2.55);
    cairo_close_path(cr);
    ink.shaded(cr, canopy);
    cairo_move_to(cr, 0.0, -2.45);
    cairo_curve_to(cr, 0.08, -1.8, 0.1, -1.0, 0.04, -0.4);
    Ink::line(cr, colour("trim", "white").withAlpha(0.8), 0.03);
    shapes::roundedRect(cr, -0.13, -1.0, 0.26, 0.1, 0.04);
    ink.shaded(cr, canopy.darker(0.3));
    // Spans -0.4 to -0.28, so it hides the canopy's cut-off end at -0.35.
    shapes::roundedRect(cr, -0.09, -0.4, 0.18, 0.12, 0.04);
    ink.shaded(cr, handle);
}

} // namespace artgen
