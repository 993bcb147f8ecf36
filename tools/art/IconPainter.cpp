/*
 * Draws button and menu glyphs as stacks of cairo shapes in a unit box with y pointing down.
 * paint() picks the glyph by name, draws the short ones itself and hands the others to a private
 * method, all between one cairo_save and cairo_restore. Each shape is built as a path and used up
 * by an Ink call, so the next one starts from an empty path. Later shapes cover earlier ones,
 * which makes the order of calls part of the picture.
 */
#include "tools/art/IconPainter.h"

#include "tools/art/Shapes.h"

#include <cmath>
#include <stdexcept>

namespace artgen {

// Keeps only a reference, so the Ink has to outlive the painter.
IconPainter::IconPainter(const Ink& ink) : ink_(ink) {}

// The save and restore pair keeps a glyph's source colour, line settings and the mirroring done by
// arrow() out of the caller's context.
void IconPainter::paint(cairo_t* cr, const std::string& g, const Colour& c) const {
    cairo_save(cr);
    if (g == "fist") {
        fist(cr, c);
    } else if (g == "shield") {
        shield(cr, c);
    } else if (g == "pause") {
        // Both bars go into one path, so a single gradient runs across the pair. They span -0.26
        // to -0.08 and 0.08 to 0.26.
        shapes::roundedRect(cr, -0.26, -0.3, 0.18, 0.6, 0.05);
        shapes::roundedRect(cr, 0.08, -0.3, 0.18, 0.6, 0.05);
        ink_.shaded(cr, c);
    } else if (g == "play") {
        shapes::smoothClosed(cr, {{-0.2, -0.32},
                                  {-0.16, -0.34},
                                  {0.32, -0.04},
                                  {0.32, 0.04},
                                  {-0.16, 0.34},
                                  {-0.2, 0.32}});
        ink_.shaded(cr, c);
    } else if (g == "arrowLeft" || g == "arrowRight") {
        arrow(cr, c, g == "arrowRight");
    } else if (g == "retry") {
        retry(cr, c);
    } else if (g == "home") {
        home(cr, c);
    } else if (g == "lock") {
        lock(cr, c);
    } else if (g == "podium") {
        podium(cr, c);
    } else if (g == "medal") {
        medal(cr, c);
    } else if (g == "gear") {
        gear(cr, c);
    } else if (g == "info") {
        info(cr, c);
    } else if (g == "door") {
        door(cr, c);
    } else if (g == "star") {
        shapes::star(cr, 0, 0.03, 0.42, 0.18, 5);
        ink_.shaded(cr, c);
    } else if (g == "check") {
        // The tick is an open line, so its border is a wider stroke underneath. With an ink width
        // of 0.03 the lower stroke is 0.22 wide and shows 0.03 on each side of the 0.16 one.
        cairo_move_to(cr, -0.3, 0.0);
        cairo_line_to(cr, -0.08, 0.22);
        cairo_line_to(cr, 0.32, -0.22);
        Ink::line(cr, ink_.outline(), 0.16 + ink_.width() * 2);
        // Ink::line cleared the path, so the tick is built again.
        cairo_move_to(cr, -0.3, 0.0);
        cairo_line_to(cr, -0.08, 0.22);
        cairo_line_to(cr, 0.32, -0.22);
        Ink::line(cr, c, 0.16);
    } else {
        throw std::runtime_error("no icon glyph named '" + g + "'");
    }
    cairo_restore(cr);
}

void IconPainter::fist(cairo_t* cr, const Colour& c) const {
    // A fist seen from the front, knuckles up: four fingers, a thumb across them, the wrist.
    shapes::roundedRect(cr, -0.16, 0.12, 0.3, 0.24, 0.06);
    ink_.shaded(cr, c);
    shapes::roundedRect(cr, -0.3, -0.2, 0.58, 0.4, 0.14);
    ink_.shaded(cr, c);
    // Four fingers of 0.145 add up to 0.58, the width of the palm behind them, so changing one
    // size means changing the other.
    for (int i = 0; i < 4; ++i) {
        shapes::roundedRect(cr, -0.3 + i * 0.145, -0.3, 0.145, 0.26, 0.07);
        ink_.shaded(cr, c);
    }
    shapes::roundedRect(cr, -0.34, -0.02, 0.4, 0.14, 0.07);
    ink_.shaded(cr, c);
}

void IconPainter::shield(cairo_t* cr, const Colour& c) const {
    // Runs down the right side to the tip at y 0.4 and back up the left with the same x values
    // negated.
    cairo_move_to(cr, 0.0, -0.38);
    cairo_curve_to(cr, 0.12, -0.3, 0.24, -0.28, 0.34, -0.28);
    cairo_curve_to(cr, 0.34, 0.05, 0.24, 0.28, 0.0, 0.4);
    cairo_curve_to(cr, -0.24, 0.28, -0.34, 0.05, -0.34, -0.28);
    cairo_curve_to(cr, -0.24, -0.28, -0.12, -0.3, 0.0, -0.38);
    cairo_close_path(cr);
    ink_.shaded(cr, c);
    shapes::star(cr, 0.0, 0.0, 0.16, 0.07, 5);
    ink_.scaled(0.7).shaded(cr, c.darker(0.25));
}

void IconPainter::arrow(cairo_t* cr, const Colour& c, bool right) const {
    // The points below describe an arrow to the right; the left one flips the x axis. The flip
    // stays on the context until paint() restores it.
    if (!right) {
        cairo_scale(cr, -1, 1);
    }
    shapes::polygon(cr, {{-0.32, -0.1},
                         {0.02, -0.1},
                         {0.02, -0.3},
                         {0.34, 0.0},
                         {0.02, 0.3},
                         {0.02, 0.1},
                         {-0.32, 0.1}});
    ink_.shaded(cr, c);
}

void IconPainter::retry(cairo_t* cr, const Colour& c) const {
    cairo_new_sub_path(cr);
    // The ring is one closed outline: the outer arc forwards, then the inner arc backwards. It
    // sweeps 1.8 pi, from -63 to 261 degrees, which leaves a gap of 36 degrees at the top.
    cairo_arc(cr, 0, 0.03, 0.29, -M_PI * 0.35, M_PI * 1.45);
    cairo_arc_negative(cr, 0, 0.03, 0.15, M_PI * 1.45, -M_PI * 0.35);
    cairo_close_path(cr);
    ink_.shaded(cr, c);
    // Arrow head at the open end, pointing on round the circle into the gap.
    const double a = -M_PI * 0.35;
    // The head sits on the middle radius of the ring, (0.29 + 0.15) / 2 = 0.22. (tx, ty) is the
    // unit tangent towards smaller angles, about (-0.89, -0.45) here, so the tip points up and
    // left. The base reaches 0.17 to either side along the radius. The angle must match the start
    // of the outer arc.
    const double px = 0.22 * std::cos(a);
    const double py = 0.03 + 0.22 * std::sin(a);
    const double tx = std::sin(a);
    const double ty = -std::cos(a);
    shapes::polygon(cr, {{px - ty * 0.17, py + tx * 0.17},
                         {px + ty * 0.17, py - tx * 0.17},
                         {px + tx * 0.2, py + ty * 0.2}});
    ink_.shaded(cr, c);
}

void IconPainter::home(cairo_t* cr, const Colour& c) const {
    shapes::polygon(cr, {{-0.26, -0.02},
                         {0.26, -0.02},
                         {0.26, 0.34},
                         {0.07, 0.34},
                         {0.07, 0.12},
                         {-0.07, 0.12},
                         {-0.07, 0.34},
                         {-0.26, 0.34}});
    ink_.shaded(cr, c);
    // The roof comes second so that it hides the upper corners of the walls.
    shapes::polygon(
        cr, {{-0.38, 0.02}, {0.0, -0.34}, {0.38, 0.02}, {0.3, 0.1}, {0.0, -0.18}, {-0.3, 0.1}});
    ink_.shaded(cr, c);
}

void IconPainter::lock(cairo_t* cr, const Colour& c) const {
    cairo_new_sub_path(cr);
    // With y down, the angles from pi to 2 pi trace the upper half of the circle.
    cairo_arc(cr, 0, -0.1, 0.19, M_PI, 2 * M_PI);
    Ink::line(cr, ink_.outline(), 0.1 + ink_.width() * 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -0.1, 0.19, M_PI, 2 * M_PI);
    Ink::line(cr, c.darker(0.15), 0.1);
    // The body starts at y -0.08 and covers the rounded ends of the shackle, which stop near y
    // -0.1, so it has to be painted after it.
    shapes::roundedRect(cr, -0.3, -0.08, 0.6, 0.44, 0.08);
    ink_.shaded(cr, c);
    shapes::ellipse(cr, 0, 0.09, 0.06, 0.06);
    ink_.fill(cr, ink_.outline());
    cairo_rectangle(cr, -0.025, 0.1, 0.05, 0.13);
    ink_.fill(cr, ink_.outline());
}

// All three steps end at y 0.34: for example -0.1 + 0.44 in the middle and 0.14 + 0.2 on the
// right. Change a top and its height together.
void IconPainter::podium(cairo_t* cr, const Colour& c) const {
    shapes::roundedRect(cr, -0.12, -0.1, 0.24, 0.44, 0.03);
    ink_.shaded(cr, c);
    shapes::roundedRect(cr, -0.36, 0.06, 0.24, 0.28, 0.03);
    ink_.shaded(cr, c.darker(0.12));
    shapes::roundedRect(cr, 0.12, 0.14, 0.24, 0.2, 0.03);
    ink_.shaded(cr, c.darker(0.22));
    shapes::star(cr, 0.0, -0.26, 0.13, 0.055, 5);
    ink_.shaded(cr, Colour{1.0, 0.85, 0.25, 1.0});
}

void IconPainter::medal(cairo_t* cr, const Colour& c) const {
    shapes::polygon(cr, {{-0.2, -0.4}, {-0.04, -0.4}, {0.06, -0.05}, {-0.1, -0.05}});
    shapes::polygon(cr, {{0.2, -0.4}, {0.04, -0.4}, {-0.06, -0.05}, {0.1, -0.05}});
    ink_.shaded(cr, c);
    // The disc hides the lower ends of the ribbons. It and the star have fixed colours; only the
    // ribbons follow the caller's colour.
    shapes::ellipse(cr, 0, 0.12, 0.24, 0.24);
    ink_.shaded(cr, Colour{1.0, 0.82, 0.24, 1.0});
    shapes::star(cr, 0, 0.13, 0.13, 0.055, 5);
    ink_.scaled(0.6).shaded(cr, Colour{1.0, 0.95, 0.7, 1.0});
}

void IconPainter::gear(cairo_t* cr, const Colour& c) const {
    cairo_new_sub_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * M_PI * 2 / (teeth * 4);
        // Each tooth takes four points, two on the outer radius and two on the inner one, 11.25
        // degrees apart.
        const double r = (i % 4 == 0 || i % 4 == 1) ? 0.38 : 0.28;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // Runs against the direction of the teeth, so the winding fill rule leaves the middle open. A
    // plain cairo_arc would fill the hole.
    cairo_arc_negative(cr, 0, 0, 0.12, 2 * M_PI, 0);
    cairo_close_path(cr);
    ink_.shaded(cr, c);
}

void IconPainter::info(cairo_t* cr, const Colour& c) const {
    shapes::ellipse(cr, 0, -0.26, 0.08, 0.08);
    ink_.shaded(cr, c);
    shapes::polygon(cr, {{-0.12, -0.1},
                         {0.07, -0.1},
                         {0.07, 0.26},
                         {0.13, 0.26},
                         {0.13, 0.36},
                         {-0.13, 0.36},
                         {-0.13, 0.26},
                         {-0.07, 0.26},
                         {-0.07, 0.0},
                         {-0.12, 0.0}});
    ink_.shaded(cr, c);
}

void IconPainter::door(cairo_t* cr, const Colour& c) const {
    shapes::roundedRect(cr, -0.28, -0.36, 0.4, 0.72, 0.04);
    ink_.shaded(cr, c.darker(0.3));
    // The leaf hangs on the left edge of the dark opening, and its free edge runs lower, from
    // -0.28 to 0.42, so it looks swung open.
    shapes::polygon(cr, {{-0.28, -0.36}, {0.04, -0.28}, {0.04, 0.42}, {-0.28, 0.36}});
    ink_.shaded(cr, c);
    shapes::polygon(cr, {{0.12, -0.1},
                         {0.28, -0.1},
                         {0.28, -0.2},
                         {0.42, 0.0},
                         {0.28, 0.2},
                         {0.28, 0.1},
                         {0.12, 0.1}});
    ink_.shaded(cr, c.lighter(0.5));
}

} // namespace artgen
