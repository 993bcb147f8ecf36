/*
 * Turns the current cairo path into a finished shape in one style. A caller builds a path and then
 * calls one painting method, which uses the path up. An Ink never changes after construction;
 * scaled() returns a new one. Apart from text(), the methods leave their source and line settings
 * on the context.
 */
#include "tools/art/Ink.h"

#include <algorithm>

namespace artgen {

namespace {

void setSource(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

} // namespace

Ink::Ink(Colour outline, double width, double light, double dark)
    : outline_(outline), width_(width), light_(light), dark_(dark) {}

Ink Ink::scaled(double factor) const {
    return Ink(outline_, width_ * factor, light_, dark_);
}

// Needs the path still in place, because the gradient is fitted to its bounds. For a shape from
// (0, 0) to (1, 1) the gradient line runs from (0.25, 0) to (0.75, 1).
void Ink::setGradient(cairo_t* cr, const Colour& base) const {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    // Light falls from the upper left: a slightly slanted gradient reads rounder than a
    // vertical one on small shapes.
    const double w = x1 - x0;
    cairo_pattern_t* p = cairo_pattern_create_linear(x0 + w * 0.25, y0, x0 + w * 0.75, y1);
    const Colour top = base.lighter(light_);
    const Colour bottom = base.darker(dark_);
    cairo_pattern_add_color_stop_rgba(p, 0.0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 0.45, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1.0, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference by now, so this gives up only the local one.
    cairo_pattern_destroy(p);
}

void Ink::shaded(cairo_t* cr, const Colour& base) const {
    setGradient(cr, base);
    // The path is kept for the outline, whose inner half then lies over the edge of the fill.
    cairo_fill_preserve(cr);
    stroke(cr);
}

void Ink::flat(cairo_t* cr, const Colour& base) const {
    setSource(cr, base);
    cairo_fill_preserve(cr);
    stroke(cr);
}

// The fill hides the inner half of the doubled stroke and the lines between pieces. A width of
// 0.04 is stroked at 0.08 and shows 0.04 outside the edge. A translucent base would let the hidden
// lines through.
void Ink::shadedUnion(cairo_t* cr, const Colour& base) const {
    setSource(cr, outline_);
    cairo_set_line_width(cr, width_ * 2.0);
    // Pieces running in the same direction stay filled where they overlap; the even-odd rule would
    // cut holes there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_stroke_preserve(cr);
    setGradient(cr, base);
    cairo_fill(cr);
}

void Ink::shadedNoOutline(cairo_t* cr, const Colour& base) const {
    setGradient(cr, base);
    cairo_fill(cr);
}

void Ink::fill(cairo_t* cr, const Colour& base) const {
    setSource(cr, base);
    cairo_fill(cr);
}

void Ink::stroke(cairo_t* cr, double factor) const {
    setSource(cr, outline_);
    cairo_set_line_width(cr, width_ * factor);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Ink::line(cairo_t* cr, const Colour& colour, double width) {
    setSource(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Ink::text(cairo_t* cr, const std::string& text, double size, double cx, double baseline,
               const Colour& top, const Colour& bottom, double maxWidth,
               double outlineFactor) const {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    if (maxWidth > 0.0 && ext.x_advance > maxWidth) {
        // Width grows in step with size: 40 with an advance of 200 and a limit of 150 becomes 30.
        // The extents are measured again because the centring below uses them.
        size *= maxWidth / ext.x_advance;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    // Centres the visible glyphs and not the advance. With cx 100, bearing 2 and width 60 the pen
    // starts at 68 and the glyphs cover 70 to 130.
    cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2.0, baseline);
    cairo_text_path(cr, text.c_str());
    // Outline first and fill over it, so the outline grows outwards and thin letters stay open.
    setSource(cr, outline_);
    cairo_set_line_width(cr, std::max(width_, size * 0.14) * outlineFactor);
    cairo_stroke_preserve(cr);
    // Parts below the baseline keep the bottom colour, since a linear gradient extends its end
    // colours.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline - size * 0.75, 0, baseline);
    cairo_pattern_add_color_stop_rgba(p, 0.0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1.0, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

} // namespace artgen
