// Buildings, monuments, bridges and the harbour.
#include "tools/art/ArenaLayers.h"
#include "tools/art/Random.h"
#include "tools/art/Shapes.h"

#include <cmath>
#include <vector>

namespace artgen::layers {

using nlohmann::json;

// Walks from left to right, giving each building a random width, height, shade and roof until the
// right edge is passed. One generator feeds every choice in turn, so adding, dropping or
// reordering a draw changes all the buildings after it, even with the same seed. Widths must be
// above zero or the walk never gets to the edge.
void skyline(const ArenaCanvas& a, const json& p) {
    Random rng(p.value("seed", 7u));
    const double base = p.value("base", a.floorTop);
    const double h0 = p.at("height").at(0), h1 = p.at("height").at(1);
    const double w0 = p.at("width").at(0), w1 = p.at("width").at(1);
    const Colour c = a.colour(p, "colour", "#2a2f4a");
    const bool outline = p.value("outline", true);
    const bool hasWindows = p.contains("windows");
    const Colour lit = a.colour(p, "windows", "#ffe08a");
    const double litChance = p.value("lit", 0.4);
    const Ink ink = a.ink.scaled(0.6);
    // Starts less than one minimum width off the left edge, so the first building is cut at a
    // varying place but still reaches into the picture.
    double x = -rng.uniform(0, w0);
    while (x < a.width) {
        const double w = rng.uniform(w0, w1);
        const double h = rng.uniform(h0, h1);
        const double top = base - h;
        const Colour body = c.mixedWith(c.lighter(0.2), rng.uniform(0, 1));
        // The wall goes two pixels below the base so no gap shows there. The path stays open for
        // the roof block, which is then painted together with the wall.
        cairo_rectangle(a.cr, x, top, w, h + 2);
        // 1 adds a block that overlaps the wall by a pixel, 2 adds a mast after the wall is
        // painted, and other values leave the roof flat.
        const int roof = rng.range(0, 4);
        if (roof == 1) {
            cairo_rectangle(a.cr, x + w * 0.3, top - h * 0.08, w * 0.4, h * 0.08 + 1);
        }
        if (outline) {
            ink.flat(a.cr, body);
        } else {
            a.ink.fill(a.cr, body);
        }
        if (roof == 2) {
            cairo_move_to(a.cr, x + w / 2, top);
            cairo_line_to(a.cr, x + w / 2, top - h * 0.18);
            Ink::line(a.cr, body.darker(0.2), 3);
        }
        // Lit windows are gathered into one path and filled once; dark ones are simply not drawn.
        // A building 100 wide gets columns at 8, 24, 40, 56 and 72 from its left side. Each window
        // takes a random draw, so turning windows on also changes the buildings that follow.
        if (hasWindows) {
            for (double wy = top + 12; wy < base - 14; wy += 22) {
                for (double wx = x + 8; wx < x + w - 14; wx += 16) {
                    if (rng.uniform(0, 1) < litChance) {
                        cairo_rectangle(a.cr, wx, wy, 8, 11);
                    }
                }
            }
            a.ink.fill(a.cr, lit);
        }
        x += w + rng.uniform(0, w0 * 0.3);
    }
}

// Built from the ground up around the centre `x`, with later parts covering the edges of earlier
// ones. Lengths are multiplied by the scale, and the tip of the mast ends 410 units above the
// base.
void dome(const ArenaCanvas& a, const json& p) {
    const double x = p.at("x"), base = p.value("base", a.floorTop);
    const double s = p.value("scale", 1.0);
    const Colour c = a.colour(p, "colour", "#f1ece0");
    const Ink ink = a.ink.scaled(0.7);
    cairo_rectangle(a.cr, x - 320 * s, base - 150 * s, 640 * s, 150 * s);
    ink.shaded(a.cr, c);
    // Twelve columns, 52 apart: the last spans 272 to 288, inside the wall's half width of 320.
    for (int i = 0; i < 12; ++i) {
        cairo_rectangle(a.cr, x - 300 * s + i * 52 * s, base - 130 * s, 16 * s, 130 * s);
    }
    ink.shaded(a.cr, c.lighter(0.2));
    cairo_rectangle(a.cr, x - 330 * s, base - 160 * s, 660 * s, 18 * s);
    ink.shaded(a.cr, c);
    cairo_rectangle(a.cr, x - 120 * s, base - 230 * s, 240 * s, 72 * s);
    ink.shaded(a.cr, c);
    for (int i = 0; i < 7; ++i) {
        cairo_rectangle(a.cr, x - 105 * s + i * 33 * s, base - 222 * s, 10 * s, 60 * s);
    }
    ink.fill(a.cr, c.darker(0.2));
    cairo_move_to(a.cr, x - 110 * s, base - 230 * s);
    // Control points at 340 pull the curve up to only 312.5 at its middle, which is why the ribs
    // below end at 312. Change one and the other has to follow.
    cairo_curve_to(a.cr, x - 110 * s, base - 340 * s, x + 110 * s, base - 340 * s, x + 110 * s,
                   base - 230 * s);
    cairo_close_path(a.cr);
    ink.shaded(a.cr, c);
    // Five ribs fan in towards the top: the outermost starts 80 from the centre and ends 8 from
    // it.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(a.cr, x + i * 40 * s, base - 232 * s);
        cairo_curve_to(a.cr, x + i * 36 * s, base - 290 * s, x + i * 18 * s, base - 310 * s,
                       x + i * 4 * s, base - 312 * s);
    }
    ink.stroke(a.cr, 0.6);
    cairo_rectangle(a.cr, x - 16 * s, base - 360 * s, 32 * s, 40 * s);
    ink.shaded(a.cr, c);
    cairo_move_to(a.cr, x, base - 360 * s);
    cairo_line_to(a.cr, x, base - 410 * s);
    Ink::line(a.cr, a.ink.outline(), 3 * s);
    shapes::polygon(a.cr, {{x, base - 410 * s}, {x + 40 * s, base - 400 * s}, {x, base - 390 * s}});
    ink.flat(a.cr, a.colour(p, "flag", "Republican"));
}

// Splits x0 to x1 into equal steps and centres a column in each: from 100 to 900 with 8 columns,
// the centres run from 150 to 850. Widths are shares of the step, so more columns become thinner
// and keep their gaps.
void columns(const ArenaCanvas& a, const json& p) {
    const double x0 = p.at("x0"), x1 = p.at("x1"), top = p.at("top");
    const double base = p.value("base", a.floorTop);
    const int n = p.value("count", 8);
    const Colour c = a.colour(p, "colour", "#ece6d8");
    const Ink ink = a.ink.scaled(0.7);
    const double step = (x1 - x0) / n;
    for (int i = 0; i < n; ++i) {
        const double cx = x0 + step * (i + 0.5);
        // The shaft starts and stops short of its full height; the cap and foot drawn next cover
        // both of its ends.
        cairo_rectangle(a.cr, cx - step * 0.2, top + 30, step * 0.4, base - top - 40);
        ink.shaded(a.cr, c);
        cairo_rectangle(a.cr, cx - step * 0.28, top + 20, step * 0.56, 14);
        ink.shaded(a.cr, c);
        cairo_rectangle(a.cr, cx - step * 0.28, base - 16, step * 0.56, 16);
        ink.shaded(a.cr, c);
    }
    // Drawn after the columns because it overlaps their caps by two pixels and hides the top
    // edges.
    cairo_rectangle(a.cr, x0 - 10, top - 10, x1 - x0 + 20, 32);
    ink.shaded(a.cr, c);
    if (p.value("pediment", true)) {
        shapes::polygon(a.cr,
                        {{x0 - 20, top - 10}, {(x0 + x1) / 2, top - 90}, {x1 + 20, top - 10}});
        ink.shaded(a.cr, c);
        shapes::star(a.cr, (x0 + x1) / 2, top - 42, 18, 7, 5);
        ink.flat(a.cr, a.colour(p, "emblem", "gold"));
    }
}

// Paints from the narrow top step down to the widest. With five steps the inset shrinks from 150
// to 30, so the lowest stops 10 pixels short of either side, and the shade goes from 0.2 darker to
// 0.04. Each step is a pixel too tall, and the next one paints over the extra.
void steps(const ArenaCanvas& a, const json& p) {
    const double top = p.at("top"), base = p.value("base", a.floorTop);
    const int n = p.value("count", 5);
    const Colour c = a.colour(p, "colour", "#d9d2c3");
    const double h = (base - top) / n;
    for (int i = 0; i < n; ++i) {
        const double inset = (n - i) * 30.0;
        cairo_rectangle(a.cr, -20 + inset, top + i * h, a.width + 40 - inset * 2, h + 1);
        a.ink.scaled(0.5).shaded(a.cr, c.darker(0.04 * (n - i)));
    }
}

// Cables and hangers come first, then the towers, then the deck, which hides where the hangers end
// and crosses the tower legs. Towers must be listed from left to right, since neighbours in the
// list become the two ends of a span.
void bridge(const ArenaCanvas& a, const json& p) {
    const double deck = p.at("deckY");
    const Colour c = a.colour(p, "colour", "#c0392b");
    const Colour cable = a.colour(p, "cable", "#e0563f");
    const Ink ink = a.ink.scaled(0.6);
    const auto& towers = p.at("towers");
    std::vector<double> xs;
    for (const auto& t : towers) {
        xs.push_back(t.get<double>());
    }
    // Main cables sag between towers and run off both ends.
    const double towerTop = deck - p.value("towerHeight", 300.0);
    // The outer anchors lie 100 pixels off the picture at deck height. Towers at 300 and 900 make
    // three spans: -100 to 300, 300 to 900, and 900 to the far anchor.
    std::vector<double> anchors = {-100.0};
    anchors.insert(anchors.end(), xs.begin(), xs.end());
    anchors.push_back(a.width + 100);
    for (size_t i = 0; i + 1 < anchors.size(); ++i) {
        const double xa = anchors[i], xb = anchors[i + 1];
        const double ya = i == 0 ? deck : towerTop;
        const double yb = i + 2 == anchors.size() ? deck : towerTop;
        // This is the height of the control points, which the cable doesn't reach. Between two
        // towers of 300 its lowest point is 90 above the deck: a quarter of 300 plus three
        // quarters of 20.
        const double sag = deck - 20;
        cairo_move_to(a.cr, xa, ya);
        cairo_curve_to(a.cr, xa + (xb - xa) * 0.35, sag, xb - (xb - xa) * 0.35, sag, xb, yb);
        Ink::line(a.cr, cable, 5);
        for (double x = xa + 20; x < xb; x += 26) {
            // The share of the span covered stands in for the curve's own parameter. That holds
            // closely because the control points at 0.35 and 0.65 are near the thirds, where the
            // two would be equal; moving them much would part the hangers from the cable.
            const double t = (x - xa) / (xb - xa);
            const double yc = (1 - t) * (1 - t) * (1 - t) * ya + 3 * (1 - t) * (1 - t) * t * sag +
                              3 * (1 - t) * t * t * sag + t * t * t * yb;
            cairo_move_to(a.cr, x, yc);
            cairo_line_to(a.cr, x, deck);
        }
        Ink::line(a.cr, cable.withAlpha(0.8), 1.5);
    }
    for (double x : xs) {
        // Two legs, running 70 pixels below the deck line, and three crossbars share one path and
        // are shaded together. The bars are at fixed distances from the top, the lowest ending 212
        // below it, so a much shorter tower would have bars under its deck.
        cairo_rectangle(a.cr, x - 22, towerTop - 10, 14, deck - towerTop + 80);
        cairo_rectangle(a.cr, x + 8, towerTop - 10, 14, deck - towerTop + 80);
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(a.cr, x - 22, towerTop + 20 + k * 90, 44, 12);
        }
        ink.shaded(a.cr, c);
    }
    cairo_rectangle(a.cr, -10, deck, a.width + 20, 22);
    ink.shaded(a.cr, c.darker(0.2));
}

void lamps(const ArenaCanvas& a, const json& p) {
    const double base = p.value("base", a.floorTop);
    const double h = p.value("height", 230.0);
    const Colour c = a.colour(p, "colour", "#2a2f4a");
    const Colour light = a.colour(p, "light", "#ffe7a0");
    for (const auto& item : p.at("items")) {
        const double x = item.get<double>();
        cairo_pattern_t* g = cairo_pattern_create_radial(x, base - h, 5, x, base - h, 110);
        cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 0.55);
        // The outer stop must stay fully transparent. The paint call covers the whole canvas, and
        // beyond the circle cairo repeats this last colour, so any alpha here would tint the
        // entire picture once per lamp.
        cairo_pattern_add_color_stop_rgba(g, 1, light.r, light.g, light.b, 0.0);
        cairo_set_source(a.cr, g);
        cairo_paint(a.cr);
        // Gives up this function's reference; the context keeps its own until another source is
        // set.
        cairo_pattern_destroy(g);
        cairo_rectangle(a.cr, x - 5, base - h, 10, h);
        cairo_rectangle(a.cr, x - 14, base - 14, 28, 14);
        a.ink.scaled(0.6).shaded(a.cr, c);
        shapes::polygon(a.cr, {{x - 22, base - h + 4},
                               {x + 22, base - h + 4},
                               {x + 12, base - h - 30},
                               {x - 12, base - h - 30}});
        a.ink.scaled(0.6).flat(a.cr, light);
        shapes::polygon(a.cr,
                        {{x - 16, base - h - 30}, {x + 16, base - h - 30}, {x, base - h - 44}});
        a.ink.scaled(0.6).flat(a.cr, c);
    }
}

// `top` must be above the floor line, since the distance between them divides the glint lengths.
// The surface goes two pixels past the floor line to leave no gap.
void water(const ArenaCanvas& a, const json& p) {
    const double top = p.at("top");
    const Colour c = a.colour(p, "colour", "#1d3b6e");
    const Colour c2 = a.colour(p, "deep", "#0f2040");
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, a.floorTop);
    cairo_pattern_add_color_stop_rgb(g, 0, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c2.r, c2.g, c2.b);
    cairo_rectangle(a.cr, 0, top, a.width, a.floorTop - top + 2);
    cairo_set_source(a.cr, g);
    cairo_fill(a.cr);
    cairo_pattern_destroy(g);
    Random rng(p.value("seed", 11u));
    const Colour shine = a.colour(p, "shine", "#9cc8ff");
    for (int i = 0; i < 70; ++i) {
        const double y = rng.uniform(top + 4, a.floorTop - 4);
        const double x = rng.uniform(0, a.width);
        // Glints grow towards the viewer: a length of 20 becomes 10 at the top of the water and 30
        // at the floor line.
        const double w = rng.uniform(10, 50) * (0.5 + (y - top) / (a.floorTop - top));
        cairo_move_to(a.cr, x, y);
        cairo_line_to(a.cr, x + w, y);
    }
    // One stroke for all the glints, so the half-transparent colour doesn't build up where they
    // cross.
    Ink::line(a.cr, shine.withAlpha(0.45), 2.5);
    if (p.contains("glowX")) {
        // The sun's or moon's track on the water.
        const double gx = p.at("glowX");
        const Colour gc = a.colour(p, "glow", "#ffd27a");
        for (double y = top + 6; y < a.floorTop; y += 9) {
            // The track widens by half a pixel per pixel of depth. At 100 below the top it is 70,
            // and each side reaches a random 21 to 70 from the centre, which gives the ragged
            // edge.
            const double w = 20 + (y - top) * 0.5;
            cairo_move_to(a.cr, gx - w * rng.uniform(0.3, 1.0), y);
            cairo_line_to(a.cr, gx + w * rng.uniform(0.3, 1.0), y);
        }
        Ink::line(a.cr, gc.withAlpha(0.5), 3);
    }
}

// Each item is a pair, centre and scale, and `base` is the bottom of the hull. Boats are finished
// one at a time, so a later one covers an earlier one where they overlap.
void boats(const ArenaCanvas& a, const json& p) {
    const double base = p.at("base");
    const Colour c = a.colour(p, "colour", "#e8e4da");
    const Colour lights = a.colour(p, "lights", "#ffe08a");
    const Ink ink = a.ink.scaled(0.6);
    for (const auto& item : p.at("items")) {
        const double x = item.at(0), s = item.at(1);
        shapes::polygon(a.cr, {{x - 110 * s, base - 30 * s},
                               {x + 120 * s, base - 30 * s},
                               {x + 95 * s, base},
                               {x - 90 * s, base}});
        ink.shaded(a.cr, a.colour(p, "hull", "#7a2630"));
        cairo_rectangle(a.cr, x - 60 * s, base - 62 * s, 110 * s, 32 * s);
        ink.shaded(a.cr, c);
        cairo_rectangle(a.cr, x - 30 * s, base - 86 * s, 60 * s, 24 * s);
        ink.shaded(a.cr, c);
        // The five windows span -52 to 38, inside the lower cabin's -60 to 50.
        for (int i = 0; i < 5; ++i) {
            cairo_rectangle(a.cr, x - 52 * s + i * 20 * s, base - 54 * s, 10 * s, 10 * s);
        }
        a.ink.fill(a.cr, lights);
        cairo_move_to(a.cr, x + 10 * s, base - 86 * s);
        cairo_line_to(a.cr, x + 10 * s, base - 130 * s);
        Ink::line(a.cr, a.ink.outline(), 3);
    }
}

// Each item is a pair, centre and scale. The legs, boom and braces form one path stroked at a
// scaled width; the hanging cable is stroked apart, in a darker colour and at a fixed width of 2.
void cranes(const ArenaCanvas& a, const json& p) {
    const double base = p.at("base");
    const Colour c = a.colour(p, "colour", "#f0a030");
    for (const auto& item : p.at("items")) {
        const double x = item.at(0), s = item.at(1);
        const double top = base - 260 * s;
        cairo_move_to(a.cr, x - 30 * s, base);
        cairo_line_to(a.cr, x - 10 * s, top);
        cairo_move_to(a.cr, x + 30 * s, base);
        cairo_line_to(a.cr, x + 10 * s, top);
        cairo_move_to(a.cr, x - 160 * s, top);
        cairo_line_to(a.cr, x + 70 * s, top);
        // Each brace climbs 44 from the left leg to the right one. Moving in by 3 per brace
        // roughly follows the legs, which lean in by 20 over 260, and six braces reach 264, about
        // the height of the boom.
        for (int i = 0; i < 6; ++i) {
            const double y0 = base - i * 44 * s;
            cairo_move_to(a.cr, x - 28 * s + i * 3 * s, y0);
            cairo_line_to(a.cr, x + 25 * s - i * 3 * s, y0 - 44 * s);
        }
        Ink::line(a.cr, c, 6 * s);
        cairo_move_to(a.cr, x - 140 * s, top);
        cairo_line_to(a.cr, x - 140 * s, top + 90 * s);
        Ink::line(a.cr, c.darker(0.3), 2);
    }
}

} // namespace artgen::layers
