// Sky, light and things in the air.
#include "tools/art/ArenaLayers.h"
#include "tools/art/Random.h"
#include "tools/art/Shapes.h"

#include <array>
#include <cmath>

namespace artgen::layers {

using nlohmann::json;

// Each stop is [offset, colour], with offset 0 at the upper edge and 1 at floorTop. The fill is
// opaque and covers the whole picture, so it hides what earlier layers painted.
void sky(const ArenaCanvas& a, const json& p) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, a.floorTop);
    for (const auto& stop : p.at("stops")) {
        const Colour c = a.palette.resolve(stop.at(1).get<std::string>());
        cairo_pattern_add_color_stop_rgb(g, stop.at(0).get<double>(), c.r, c.g, c.b);
    }
    // The rectangle goes past the end of the gradient. Cairo extends gradients with their last
    // colour, so the area under floorTop gets the colour of the final stop.
    cairo_rectangle(a.cr, 0, 0, a.width, a.height);
    cairo_set_source(a.cr, g);
    cairo_fill(a.cr);
    cairo_pattern_destroy(g);
}

void sun(const ArenaCanvas& a, const json& p) {
    const double x = p.at("x"), y = p.at("y"), r = p.at("r");
    const Colour c = a.colour(p, "colour", "#fff1a8");
    const Colour glow = a.colour(p, "glow", "#ffd27a");
    // The glow starts inside the disc, at 0.8 of the radius, so no gap shows around the disc drawn
    // over it. For r 50 it fades from 40 to 200 px.
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, r * 0.8, x, y, r * 4.0);
    cairo_pattern_add_color_stop_rgba(g, 0, glow.r, glow.g, glow.b, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, glow.r, glow.g, glow.b, 0.0);
    cairo_set_source(a.cr, g);
    // Painting the whole surface is fine here: past the outer circle the last stop continues, and
    // its alpha is 0.
    cairo_paint(a.cr);
    cairo_pattern_destroy(g);
    shapes::ellipse(a.cr, x, y, r, r);
    a.ink.fill(a.cr, c);
}

// Works like the sun, but the halo begins right at the rim, is weaker and ends at three radii.
void moon(const ArenaCanvas& a, const json& p) {
    const double x = p.at("x"), y = p.at("y"), r = p.at("r");
    const Colour c = a.colour(p, "colour", "#f4f1de");
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, r, x, y, r * 3.0);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.0);
    cairo_set_source(a.cr, g);
    cairo_paint(a.cr);
    cairo_pattern_destroy(g);
    shapes::ellipse(a.cr, x, y, r, r);
    a.ink.shadedNoOutline(a.cr, c);
    // Crater offsets and sizes are fractions of the radius, chosen to stay inside the disc. With r
    // 40 the first lies 12 left and 8 up, with a radius of 8. The type written out on the first
    // entry lets the list be deduced.
    for (const auto& d :
         {std::array<double, 3>{-0.3, -0.2, 0.2}, {0.25, 0.15, 0.14}, {-0.1, 0.4, 0.1}}) {
        shapes::ellipse(a.cr, x + d[0] * r, y + d[1] * r, d[2] * r, d[2] * r);
        a.ink.fill(a.cr, c.darker(0.12));
    }
}

// Scatters four-pointed stars over the upper sky; by default they end at 0.6 of floorTop, which is
// 324 when floorTop is 540.
void stars(const ArenaCanvas& a, const json& p) {
    Random rng(p.value("seed", 1u));
    const int n = p.value("count", 60);
    const double maxY = p.value("maxY", a.floorTop * 0.6);
    const Colour c = a.colour(p, "colour", "white");
    for (int i = 0; i < n; ++i) {
        const double r = rng.uniform(1.2, 4.0);
        shapes::star(a.cr, rng.uniform(0, a.width), rng.uniform(0, maxY), r * 1.6, r * 0.5, 4);
        // Filled one by one because each star has its own opacity.
        a.ink.fill(a.cr, c.withAlpha(rng.uniform(0.4, 1.0)));
    }
}

void clouds(const ArenaCanvas& a, const json& p) {
    Random rng(p.value("seed", 2u));
    const int n = p.value("count", 5);
    const double y0 = p.at("y").at(0), y1 = p.at("y").at(1);
    const double s = p.value("scale", 1.0);
    const Colour c = a.colour(p, "colour", "white").withAlpha(p.value("alpha", 0.9));
    for (int i = 0; i < n; ++i) {
        // Each cloud gets its own slot of width / n and stays in the middle 80 percent of it,
        // which spreads clouds evenly. With five clouds a slot is 256 wide, so cloud 2 lies
        // between 537.6 and 742.4.
        const double x = (i + rng.uniform(0.1, 0.9)) * a.width / n;
        const double y = rng.uniform(y0, y1);
        const double w = rng.uniform(90, 160) * s;
        for (int k = 0; k < 5; ++k) {
            const double cx = x - w / 2 + k * w / 4;
            // The middle puff is the largest and the sizes fall off evenly to both sides: for a
            // 100 px cloud the radii are 17, 25, 32, 25 and 17.
            const double r = w * (k == 2 ? 0.32 : (k == 1 || k == 3 ? 0.25 : 0.17));
            cairo_new_sub_path(a.cr);
            cairo_arc(a.cr, cx, y - r * 0.6, r, 0, 2 * M_PI);
        }
        cairo_rectangle(a.cr, x - w / 2, y - w * 0.12, w, w * 0.12);
        a.ink.shadedNoOutline(a.cr, c);
    }
}

// Flake centres stay above floorTop, so the snowfall does not spread over the floor band.
void snow(const ArenaCanvas& a, const json& p) {
    Random rng(p.value("seed", 3u));
    const int n = p.value("count", 120);
    const Colour c = a.colour(p, "colour", "white");
    for (int i = 0; i < n; ++i) {
        const double r = rng.uniform(1.5, 5.0);
        shapes::ellipse(a.cr, rng.uniform(0, a.width), rng.uniform(0, a.floorTop), r, r);
        a.ink.fill(a.cr, c.withAlpha(rng.uniform(0.5, 0.95)));
    }
}

void balloons(const ArenaCanvas& a, const json& p) {
    Random rng(p.value("seed", 4u));
    const int n = p.value("count", 14);
    const double y0 = p.at("y").at(0), y1 = p.at("y").at(1);
    const Ink ink = a.ink.scaled(0.6);
    for (int i = 0; i < n; ++i) {
        const double x = rng.uniform(20, a.width - 20);
        const double y = rng.uniform(y0, y1);
        const double r = rng.uniform(18, 28);
        // The string goes first, so the balloon covers its upper end. The control points lie 8 px
        // to either side, which gives it a slight S-bend.
        cairo_move_to(a.cr, x, y + r);
        cairo_curve_to(a.cr, x - 8, y + r + 25, x + 8, y + r + 45, x, y + r + 70);
        Ink::line(a.cr, Colour{1, 1, 1, 0.6}, 1.5);
        shapes::ellipse(a.cr, x, y, r * 0.85, r);
        // A raw random number is a valid index because pick wraps it: 17 with five colours selects
        // entry 2.
        ink.shaded(a.cr, a.pick(p, "colours", rng.next()));
        shapes::ellipse(a.cr, x - r * 0.3, y - r * 0.4, r * 0.18, r * 0.28);
        a.ink.fill(a.cr, Colour{1, 1, 1, 0.5});
    }
}

void confetti(const ArenaCanvas& a, const json& p) {
    Random rng(p.value("seed", 5u));
    const int n = p.value("count", 150);
    for (int i = 0; i < n; ++i) {
        // Saved and restored for each piece; otherwise the shifts and turns would add up from one
        // piece to the next.
        cairo_save(a.cr);
        cairo_translate(a.cr, rng.uniform(0, a.width), rng.uniform(0, a.floorTop));
        cairo_rotate(a.cr, rng.uniform(0, M_PI));
        // Centred on the origin, so the piece turns about its own middle. Half a turn covers every
        // look a rectangle can have.
        cairo_rectangle(a.cr, -5, -2.5, 10, 5);
        a.ink.fill(a.cr, a.pick(p, "colours", rng.next()));
        cairo_restore(a.cr);
    }
}

// Each source is [x, y, target x]. The beam is 20 px wide at the lamp and twice the spread at its
// foot, 40 px below floorTop.
void spotlights(const ArenaCanvas& a, const json& p) {
    const Colour c = a.colour(p, "colour", "#fff6d0");
    const double spread = p.value("spread", 120.0);
    const double alpha = p.value("alpha", 0.25);
    for (const auto& s : p.at("sources")) {
        const double x = s.at(0), y = s.at(1), tx = s.at(2);
        cairo_move_to(a.cr, x - 10, y);
        cairo_line_to(a.cr, x + 10, y);
        cairo_line_to(a.cr, tx + spread, a.floorTop + 40);
        cairo_line_to(a.cr, tx - spread, a.floorTop + 40);
        cairo_close_path(a.cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, a.floorTop + 40);
        // The default alpha of 0.25 gives 0.4 at the lamp and 0.075 at the foot. Cairo limits
        // alpha to 1, so from 0.625 up the lamp end is fully opaque.
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha * 1.6);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, alpha * 0.3);
        cairo_set_source(a.cr, g);
        cairo_fill(a.cr);
        cairo_pattern_destroy(g);
        shapes::ellipse(a.cr, x, y, 16, 10);
        a.ink.scaled(0.6).flat(a.cr, c);
    }
}

// Darkens what is already painted, so layers listed after it keep their full brightness.
void vignette(const ArenaCanvas& a, const json& p) {
    const double strength = p.value("strength", 0.45);
    // The clear centre has a radius of 252 and full strength is reached at 960, beyond the
    // picture. The farthest corners are about 753 away, so they get some 0.71 of the strength, or
    // 0.32 at the default.
    cairo_pattern_t* g = cairo_pattern_create_radial(a.width / 2, a.height * 0.45, a.height * 0.35,
                                                     a.width / 2, a.height * 0.45, a.width * 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0.05, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0.05, strength);
    cairo_set_source(a.cr, g);
    cairo_paint(a.cr);
    cairo_pattern_destroy(g);
}

} // namespace artgen::layers
