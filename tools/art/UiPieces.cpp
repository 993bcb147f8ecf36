/*
 * Draws the shaded bodies that controls and pictures are built on, straight onto the caller's
 * cairo context. Each function paints back to front, so the order of its steps decides what covers
 * what. Gradients are set up through cairo directly, while plain fills, shading and outlines go
 * through the caller's Ink.
 */
#include "tools/art/UiPieces.h"

#include "tools/art/Shapes.h"

namespace artgen::ui {

void glossyDisc(cairo_t* cr, const Ink& ink, double cx, double cy, double r, const Colour& c) {
    // Drop shadow first so the button lifts off any background.
    shapes::ellipse(cr, cx, cy + r * 0.06, r, r);
    ink.fill(cr, Colour{0, 0, 0, 0.25});
    // The full disc in the darker colour shows only as a rim, because the dome painted next covers
    // its inner 86 percent.
    shapes::ellipse(cr, cx, cy, r, r);
    ink.flat(cr, c.darker(0.35));
    const double inner = r * 0.86;
    shapes::ellipse(cr, cx, cy, inner, inner);
    // The small start circle sits up and to the left of the centre, which puts the bright spot
    // there. It must stay inside the end circle for the gradient to cover the disc: its offset is
    // 0.5 of inner and its radius 0.1, well within 1.05.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - inner * 0.3, cy - inner * 0.4,
                                                     inner * 0.1, cx, cy, inner * 1.05);
    const Colour hi = c.lighter(0.35);
    const Colour lo = c.darker(0.15);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    shapes::ellipse(cr, cx, cy - inner * 0.45, inner * 0.72, inner * 0.4);
    ink.fill(cr, Colour{1, 1, 1, 0.22});
    shapes::ellipse(cr, cx, cy, r, r);
    ink.stroke(cr);
}

void glossyBox(cairo_t* cr, const Ink& ink, double x, double y, double w, double h, double radius,
               const Colour& top, const Colour& bottom) {
    shapes::roundedRect(cr, x, y, w, h, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The path is kept for the outline stroked below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    ink.stroke(cr);
    const double m = ink.width() * 1.2;
    shapes::roundedRect(cr, x + m * 2, y + m, w - m * 4, h * 0.42, radius * 0.7);
    ink.fill(cr, Colour{1, 1, 1, 0.25});
}

void ribbon(cairo_t* cr, const Ink& ink, double x0, double x1, double y, double h,
            const Colour& c) {
    const double tail = h * 0.9;
    // The tails go first so the band hides their inner ends. With h = 100 and x0 = 0, the left
    // tail runs from x = 20 out to -90, notched back to -58.5, and hangs 40 below the band.
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? -1.0 : 1.0;
        const double edge = side == 0 ? x0 : x1;
        shapes::polygon(cr, {{edge - s * h * 0.2, y - h * 0.2},
                             {edge + s * tail, y - h * 0.2},
                             {edge + s * tail * 0.65, y + h * 0.35},
                             {edge + s * tail, y + h * 0.9},
                             {edge - s * h * 0.2, y + h * 0.9}});
        ink.shaded(cr, c.darker(0.3));
    }
    shapes::polygon(cr, {{x0, y - h / 2}, {x1, y - h / 2}, {x1, y + h / 2}, {x0, y + h / 2}});
    ink.shaded(cr, c);
}

} // namespace artgen::ui
