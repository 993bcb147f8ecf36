/*
 * Draws the impact and shield effects described in the ui data and hands each finished canvas to
 * the picture writer. Each entry's style picks the painter, and sizes inside a painter are
 * fractions of the canvas size, so the design scales with it. Both painters work from back to
 * front: later shapes cover earlier ones, so the order of the drawing steps matters.
 */
#include "tools/art/EffectGenerator.h"

#include "tools/art/Random.h"
#include "tools/art/Shapes.h"

#include <cmath>

namespace artgen {

EffectGenerator::EffectGenerator(const ArtData& data, PictureWriter& out)
    : data_(data), out_(out) {}

void EffectGenerator::generate() {
    const auto& effects = data_.ui.at("effects");
    const int size = effects.at("size").get<int>();
    for (const auto& [name, e] : effects.items()) {
        // The same JSON object also holds plain settings such as size, which are not effects and
        // are passed over.
        if (!e.is_object()) {
            continue;
        }
        const std::string style = e.at("style").get<std::string>();
        // Any style other than "shield" goes to burst, which itself treats "star" specially and
        // draws every other style as a burst.
        out_.write(style == "shield" ? shield(e, size) : burst(e, size), "effects", name);
    }
}

Canvas EffectGenerator::burst(const nlohmann::json& e, int size) const {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    // The ink's outline follows the canvas size, with 256 as factor 1; a 512 canvas gets factor 2.
    const Ink ink = data_.pictureInk(size / 256.0);
    const Palette& pal = data_.palette;
    const double cx = size / 2.0;
    const double r = size * 0.46;
    const int points = e.at("points").get<int>();
    const unsigned seed = e.at("seed").get<unsigned>();
    const bool star = e.at("style").get<std::string>() == "star";
    // Speed lines and sparks flying out from the impact.
    Random rng(seed * 7 + 1);
    const Colour sparks = pal.get(e, "sparks", "white");
    for (int i = 0; i < 10; ++i) {
        const double a = rng.uniform(0, 2 * M_PI);
        const double d0 = r * rng.uniform(0.72, 0.8);
        const double d1 = r * rng.uniform(0.92, 1.06);
        cairo_move_to(cr, cx + d0 * std::cos(a), cx + d0 * std::sin(a));
        cairo_line_to(cr, cx + d1 * std::cos(a), cx + d1 * std::sin(a));
    }
    Ink::line(cr, ink.outline(), size * 0.035);
    // Restarting from the same seed repeats the same angles and lengths, so the thinner coloured
    // lines land on the dark ones and leave a rim. At size 256 the widths are about 9 and 4.6.
    // Both loops must draw their random numbers in the same order, or the two sets drift apart.
    rng = Random(seed * 7 + 1);
    for (int i = 0; i < 10; ++i) {
        const double a = rng.uniform(0, 2 * M_PI);
        const double d0 = r * rng.uniform(0.72, 0.8);
        const double d1 = r * rng.uniform(0.92, 1.06);
        cairo_move_to(cr, cx + d0 * std::cos(a), cx + d0 * std::sin(a));
        cairo_line_to(cr, cx + d1 * std::cos(a), cx + d1 * std::sin(a));
    }
    Ink::line(cr, sparks, size * 0.018);
    if (star) {
        shapes::star(cr, cx, cx, r * 0.9, r * 0.45, points, 0.2);
    } else {
        shapes::burst(cr, cx, cx, r * 0.92, r * 0.5, points, seed);
    }
    ink.shaded(cr, pal.get(e, "outer", "orange"));
    if (star) {
        shapes::star(cr, cx, cx, r * 0.6, r * 0.3, points, 0.2);
    } else {
        // The next seed is used so that the inner shape does not reuse the outer one's.
        shapes::burst(cr, cx, cx, r * 0.62, r * 0.34, points, seed + 1);
    }
    ink.scaled(0.6).shaded(cr, pal.get(e, "inner", "white"));
    shapes::ellipse(cr, cx, cx, r * 0.22, r * 0.22);
    ink.fill(cr, pal.get(e, "core", "white"));
    return c;
}

Canvas EffectGenerator::shield(const nlohmann::json& e, int size) const {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const Ink ink = data_.pictureInk(size / 256.0);
    const Palette& pal = data_.palette;
    const double cx = size / 2.0;
    const Colour glow = pal.get(e, "glow", "white");
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cx, 0, cx, cx, size * 0.5);
    cairo_pattern_add_color_stop_rgba(halo, 0, glow.r, glow.g, glow.b, 0.7);
    // The glow fades to nothing at half the canvas size. The corners lie beyond that radius and
    // take this last stop, so they stay clear.
    cairo_pattern_add_color_stop_rgba(halo, 1, glow.r, glow.g, glow.b, 0.0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    // The context holds its own reference to the pattern; this releases ours.
    cairo_pattern_destroy(halo);
    for (int i = 0; i < 12; ++i) {
        // Rays stand 30 degrees apart, turned by 0.26 radians, about 15 degrees, so that none
        // points straight up or sideways.
        const double a = i * M_PI / 6.0 + 0.26;
        cairo_move_to(cr, cx + size * 0.36 * std::cos(a), cx + size * 0.36 * std::sin(a));
        cairo_line_to(cr, cx + size * 0.47 * std::cos(a), cx + size * 0.47 * std::sin(a));
    }
    Ink::line(cr, pal.get(e, "rim", "white"), size * 0.025);
    const double s = size * 0.36;
    // Adds the outline to the current path without painting, under whatever transform is active,
    // so one set of curves serves both the body and the inner rim. It starts at the top centre,
    // runs down the right side to the point and returns up the left as a mirror image.
    auto shape = [&] {
        cairo_move_to(cr, cx, cx - s);
        cairo_curve_to(cr, cx + s * 0.35, cx - s * 0.78, cx + s * 0.7, cx - s * 0.75, cx + s * 0.9,
                       cx - s * 0.75);
        cairo_curve_to(cr, cx + s * 0.9, cx + s * 0.15, cx + s * 0.6, cx + s * 0.75, cx, cx + s);
        cairo_curve_to(cr, cx - s * 0.6, cx + s * 0.75, cx - s * 0.9, cx + s * 0.15, cx - s * 0.9,
                       cx - s * 0.75);
        cairo_curve_to(cr, cx - s * 0.7, cx - s * 0.75, cx - s * 0.35, cx - s * 0.78, cx, cx - s);
        cairo_close_path(cr);
    };
    shape();
    ink.shaded(cr, pal.get(e, "shield", "#7cc4ff").withAlpha(0.85));
    cairo_save(cr);
    // Shifting to the centre and back makes the scale act about the middle: a point 50 pixels from
    // it moves to 36.
    cairo_translate(cr, cx, cx);
    cairo_scale(cr, 0.72, 0.72);
    cairo_translate(cr, -cx, -cx);
    shape();
    // The path points were already transformed when added, so restoring now keeps the smaller
    // shape while the line width below stays unscaled.
    cairo_restore(cr);
    Ink::line(cr, pal.get(e, "rim", "white"), size * 0.02);
    // A translucent white highlight, up and left of centre, goes on last so that it lies over the
    // body and rim.
    shapes::ellipse(cr, cx - s * 0.3, cx - s * 0.4, s * 0.22, s * 0.12);
    ink.fill(cr, Colour{1, 1, 1, 0.6});
    return c;
}

} // namespace artgen
