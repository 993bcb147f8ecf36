/*
 * Builds the intro's props from cairo paths and paints them straight onto the context it is given.
 * Props made of several parts are painted back to front, so later parts hide the outlines they
 * overlap, and they work between cairo_save and cairo_restore so the caller's transform, source
 * and line settings survive. The star and the lightning lean on the caller instead: the star fills
 * with the caller's source, and the lightning only extends the path, which the caller must stroke.
 */
#include "CartoonShapes.h"

#include <cmath>
#include <numbers>

namespace bb::video {
namespace {

constexpr Colour kInk{0.06, 0.05, 0.14};

void setColour(cairo_t* cr, Colour c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Uses up the current path: the fill preserves it for the outline, then the stroke clears it. The
// stroke is centred on the edge, so half of `width` covers the rim of the fill.
void fillAndOutline(cairo_t* cr, Colour fill, double width) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path cairo would draw a line from the previous current point to the first
    // corner. It adds the straight edges between the arcs itself; `r` must not exceed half of `w`
    // or `h`.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
    cairo_close_path(cr);
}

// Moves each channel the fraction `amount` of its way to 1, so 0.15 with an amount of 0.12 becomes
// 0.252.
Colour lighter(Colour c, double amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount};
}

} // namespace

void CartoonShapes::glove(cairo_t* cr, Colour colour, bool mirror) {
    cairo_save(cr);
    if (mirror)
        cairo_scale(cr, -1, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Cuff first so the fist overlaps it.
    roundedRect(cr, -120, -42, 60, 84, 14);
    fillAndOutline(cr, {0.96, 0.96, 0.93}, 6);
    roundedRect(cr, -112, -42, 14, 84, 6);
    setColour(cr, colour);
    cairo_fill(cr);
    // Fist: a fat rounded body.
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.78);
    cairo_arc(cr, 0, 0, 80, 0, 2 * std::numbers::pi);
    // The path keeps its squashed shape after the restore, but the pen is round again, so the
    // outline has an even width.
    cairo_restore(cr);
    fillAndOutline(cr, colour, 6);
    // Thumb tucked along the bottom.
    cairo_save(cr);
    cairo_translate(cr, 5, 40);
    cairo_scale(cr, 1.0, 0.45);
    cairo_arc(cr, 0, 0, 48, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    fillAndOutline(cr, lighter(colour, 0.12), 5);
    // Knuckle crease and a shine.
    setColour(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_arc(cr, 10, -8, 46, -0.9, 0.7);
    cairo_stroke(cr);
    setColour(cr, {1, 1, 1}, 0.55);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, -5, -5, 58, -2.3, -1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CartoonShapes::ballotBox(cairo_t* cr, double& slotY) {
    const double w = 280, h = 210, depth = 56;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Top face, seen slightly from above.
    cairo_move_to(cr, -w / 2, -h);
    cairo_line_to(cr, -w / 2 + 30, -h - depth);
    cairo_line_to(cr, w / 2 + 30, -h - depth);
    cairo_line_to(cr, w / 2, -h);
    cairo_close_path(cr);
    fillAndOutline(cr, {1.0, 0.99, 0.95}, 6);
    // Side face.
    cairo_move_to(cr, w / 2, -h);
    cairo_line_to(cr, w / 2 + 30, -h - depth);
    cairo_line_to(cr, w / 2 + 30, -depth);
    cairo_line_to(cr, w / 2, 0);
    cairo_close_path(cr);
    fillAndOutline(cr, {0.78, 0.76, 0.72}, 6);
    // Front face.
    cairo_rectangle(cr, -w / 2, -h, w, h);
    fillAndOutline(cr, {0.93, 0.92, 0.88}, 6);
    // Party-coloured band, half blue and half red.
    cairo_rectangle(cr, -w / 2 + 3, -h + 70, w / 2 - 3, 70);
    setColour(cr, {0.16, 0.36, 0.95});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, -h + 70, w / 2 - 3, 70);
    setColour(cr, {0.93, 0.16, 0.16});
    cairo_fill(cr);
    // Label.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 54);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "VOTE", &ext);
    // Subtracting the bearings centres the ink itself on x = 0 and y = -105, the middle of the
    // band.
    cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, -h + 105 - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, "VOTE");
    setColour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Slot in the lid.
    slotY = -h - depth / 2;
    // The 15 is half of the lid's 30 px lean, so the slot runs from x = -47 to 77, centred on the
    // lid.
    roundedRect(cr, -62 + 15, slotY - 7, 124, 14, 6);
    setColour(cr, kInk);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CartoonShapes::ballot(cairo_t* cr) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 110, 140);
    fillAndOutline(cr, {1, 1, 1}, 4);
    setColour(cr, {0.55, 0.55, 0.6});
    cairo_set_line_width(cr, 3);
    for (int row = 0; row < 3; ++row) {
        cairo_rectangle(cr, 14, 22 + row * 38, 20, 20);
        cairo_move_to(cr, 44, 32 + row * 38);
        cairo_line_to(cr, 96, 32 + row * 38);
    }
    cairo_stroke(cr);
    // The tick.
    cairo_set_source_rgb(cr, 0.1, 0.6, 0.2);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 14, 68);
    cairo_line_to(cr, 24, 80);
    cairo_line_to(cr, 42, 52);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Ten corners, 36 degrees apart from the top, alternate between the outer and inner radius. The
// path must be empty on entry, or its old contents are filled too.
void CartoonShapes::star(cairo_t* cr, double radius) {
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = (i % 2 == 0) ? radius : radius * 0.42;
        if (i == 0)
            cairo_move_to(cr, r * std::cos(angle), r * std::sin(angle));
        else
            cairo_line_to(cr, r * std::cos(angle), r * std::sin(angle));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

void CartoonShapes::lightning(cairo_t* cr, double x0, double y0, double x1, double y1,
                              std::uint32_t seed) {
    std::uint32_t state = seed == 0 ? 1u : seed;
    const auto jitter = [&state]() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits of the state, divided by 2^23 and less 1, give a value in [-1, 1).
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    };
    constexpr int kSegments = 14;
    cairo_move_to(cr, x0, y0);
    for (int i = 1; i < kSegments; ++i) {
        const double f = static_cast<double>(i) / kSegments;
        // Only x is jittered, by up to 26 px, which suits a mostly vertical bolt; both ends stay
        // exact.
        cairo_line_to(cr, x0 + (x1 - x0) * f + jitter() * 26.0, y0 + (y1 - y0) * f);
    }
    cairo_line_to(cr, x1, y1);
}

} // namespace bb::video
