// Countryside, fairground, vehicles and the floor band the fighters stand on.
#include "tools/art/ArenaLayers.h"
#include "tools/art/Random.h"
#include "tools/art/Shapes.h"

#include <array>
#include <cmath>

namespace artgen::layers {

using nlohmann::json;

// Draws one filled ridge whose skyline is the sum of two sine waves. The seed picks the two
// phases, so two hill layers with different seeds get different outlines.
void hills(const ArenaCanvas& a, const json& p) {
    Random rng(p.value("seed", 23u));
    const double base = p.at("base");
    const double amp = p.value("amplitude", 40.0);
    const double ph1 = rng.uniform(0, 6), ph2 = rng.uniform(0, 6);
    // The shape starts and ends 2 px below floorTop, which leaves no gap between the hills and a
    // floor painted after them.
    cairo_move_to(a.cr, 0, a.floorTop + 2);
    // 1280 / 16 = 80 steps, so the last point lands exactly on the right edge.
    for (double x = 0; x <= a.width; x += 16) {
        // The weights 0.6 and 0.4 add up to 1, so the ridge stays within amplitude of base: with
        // base 400 and amplitude 40, y lies between 360 and 440.
        cairo_line_to(a.cr, x,
                      base -
                          amp * (0.6 * std::sin(x / 210.0 + ph1) + 0.4 * std::sin(x / 97.0 + ph2)));
    }
    cairo_line_to(a.cr, a.width, a.floorTop + 2);
    cairo_close_path(a.cr);
    a.ink.shadedNoOutline(a.cr, a.colour(p, "colour", "#6fbf5a"));
}

// Each item is [x, scale], with x at the middle of the trunk and base at its foot. The sizes are
// multiplied by the scale, so a tree grows upwards from base and outwards from x.
void trees(const ArenaCanvas& a, const json& p) {
    const double base = p.value("base", a.floorTop);
    const Colour c = a.colour(p, "colour", "#3f9a4a");
    const Colour trunk = a.colour(p, "trunk", "#6e4528");
    const bool snowy = p.value("snowy", false);
    const bool pine = p.value("pine", false);
    const Ink ink = a.ink.scaled(0.6);
    for (const auto& item : p.at("items")) {
        const double x = item.at(0), s = item.at(1);
        cairo_rectangle(a.cr, x - 9 * s, base - 90 * s, 18 * s, 90 * s);
        ink.shaded(a.cr, trunk);
        if (pine) {
            // Three tiers go from the bottom up. Each is 90 tall but starts only 55 above the one
            // before, so they overlap by 35 (times the scale). At scale 1 the half-widths are 70,
            // 55 and 40, and the tip ends 70 + 110 + 90 = 270 above base.
            for (int k = 0; k < 3; ++k) {
                const double y = base - 70 * s - k * 55 * s;
                shapes::polygon(
                    a.cr,
                    {{x - (70 - k * 15) * s, y}, {x + (70 - k * 15) * s, y}, {x, y - 90 * s}});
                ink.shaded(a.cr, c);
                if (snowy) {
                    shapes::polygon(
                        a.cr,
                        {{x - 22 * s, y - 62 * s}, {x + 22 * s, y - 62 * s}, {x, y - 90 * s}});
                    a.ink.fill(a.cr, Colour{1, 1, 1, 0.95});
                }
            }
            continue;
        }
        const double cy = base - 140 * s;
        // Offsets and radius of the circles that form the crown, relative to its centre. The
        // lowest ones reach 74 below the centre, that is 66 above base, and so hide the trunk's
        // top edge at 90.
        for (const auto& b : {std::array<double, 3>{0, -30, 60},
                              {-45, 10, 46},
                              {45, 10, 46},
                              {-20, 30, 44},
                              {25, 32, 42}}) {
            // Without a new sub-path cairo would join each arc to the previous one with a straight
            // line.
            cairo_new_sub_path(a.cr);
            cairo_arc(a.cr, x + b[0] * s, cy + b[1] * s, b[2] * s, 0, 2 * M_PI);
        }
        // The circles are handed over as a single path, so the crown is inked in one call and not
        // circle by circle.
        ink.shadedUnion(a.cr, c);
        if (snowy) {
            shapes::ellipse(a.cr, x, cy - 70 * s, 40 * s, 14 * s);
            a.ink.fill(a.cr, Colour{1, 1, 1, 0.95});
        }
    }
}

// Each item is [x, width, height], where the width is that of the flat top. The foot is wider by
// 0.4 of the height on both sides: a width of 200 and a height of 150 give a foot of 320.
void mesas(const ArenaCanvas& a, const json& p) {
    const double base = p.at("base");
    const Colour c = a.colour(p, "colour", "#c8643a");
    for (const auto& m : p.at("items")) {
        const double x = m.at(0), w = m.at(1), h = m.at(2);
        shapes::polygon(a.cr, {{x - w / 2 - h * 0.4, base},
                               {x - w / 2, base - h},
                               {x + w / 2, base - h},
                               {x + w / 2 + h * 0.4, base}});
        a.ink.scaled(0.5).shaded(a.cr, c);
        // Two bands at one and two thirds of the height. Their ends move outwards at the same rate
        // as the slopes, so they stop on the sides: in the 200 by 150 example the first lies 50
        // below the top and is 240 long.
        for (int k = 1; k < 3; ++k) {
            cairo_move_to(a.cr, x - w / 2 - h * 0.4 * k / 3, base - h + h * k / 3);
            cairo_line_to(a.cr, x + w / 2 + h * 0.4 * k / 3, base - h + h * k / 3);
        }
        Ink::line(a.cr, c.darker(0.25), 3);
    }
}

// Each item is [x, scale], standing on base.
void cactus(const ArenaCanvas& a, const json& p) {
    const double base = p.value("base", a.floorTop);
    const Colour c = a.colour(p, "colour", "#3f9a4a");
    for (const auto& item : p.at("items")) {
        const double x = item.at(0), s = item.at(1);
        // A stem and two arms, each arm made of an upright and a crossbar that reaches into the
        // stem. The corner radius is half the thinner side of each piece, which makes the ends
        // fully round. The five pieces share one path, so they are inked together as one plant.
        shapes::roundedRect(a.cr, x - 16 * s, base - 150 * s, 32 * s, 150 * s, 16 * s);
        shapes::roundedRect(a.cr, x - 52 * s, base - 110 * s, 22 * s, 60 * s, 11 * s);
        shapes::roundedRect(a.cr, x - 52 * s, base - 70 * s, 50 * s, 20 * s, 10 * s);
        shapes::roundedRect(a.cr, x + 30 * s, base - 130 * s, 22 * s, 55 * s, 11 * s);
        shapes::roundedRect(a.cr, x + 2 * s, base - 95 * s, 50 * s, 20 * s, 10 * s);
        a.ink.scaled(0.7).shadedUnion(a.cr, c);
    }
}

// Painted from back to front: legs, spokes, rim, cabins and then the hub, which covers the point
// where legs and spokes meet.
void ferris(const ArenaCanvas& a, const json& p) {
    const double x = p.at("x"), y = p.at("y"), r = p.at("r");
    const Colour c = a.colour(p, "colour", "#f2f2f2");
    cairo_move_to(a.cr, x - r * 0.6, a.floorTop);
    cairo_line_to(a.cr, x, y);
    cairo_line_to(a.cr, x + r * 0.6, a.floorTop);
    Ink::line(a.cr, c.darker(0.3), 10);
    // Twelve spokes, 30 degrees apart, gathered into one path and drawn by a single line call.
    for (int i = 0; i < 12; ++i) {
        const double ang = i * M_PI / 6.0;
        cairo_move_to(a.cr, x, y);
        cairo_line_to(a.cr, x + r * std::cos(ang), y + r * std::sin(ang));
    }
    Ink::line(a.cr, c, 3);
    shapes::ellipse(a.cr, x, y, r, r);
    Ink::line(a.cr, c, 7);
    for (int i = 0; i < 12; ++i) {
        // 0.26 rad is about 15 degrees, half the distance between two spokes, so the cabins sit
        // between them.
        const double ang = i * M_PI / 6.0 + 0.26;
        const double cx = x + r * std::cos(ang), cy = y + r * std::sin(ang);
        // The rim point is the middle of the cabin's top edge, so cabins hang down from it and
        // stay upright all round the wheel.
        shapes::roundedRect(a.cr, cx - 14, cy, 28, 24, 6);
        // The colour list wraps: with four colours, cabin 4 takes the first one again.
        a.ink.scaled(0.5).shaded(a.cr, a.pick(p, "cabins", i));
    }
    shapes::ellipse(a.cr, x, y, 14, 14);
    a.ink.scaled(0.6).flat(a.cr, c.darker(0.3));
}

// Each item is [x, width, height]. The wall takes the lower 0.55 of the height and the roof runs
// from there to a single peak above x. The first colour changes from tent to tent, while the
// stripe colour is shared.
void tents(const ArenaCanvas& a, const json& p) {
    const double base = p.value("base", a.floorTop);
    size_t k = 0;
    for (const auto& t : p.at("items")) {
        const double x = t.at(0), w = t.at(1), h = t.at(2);
        const Colour c1 = a.pick(p, "colours", k++);
        const Colour c2 = a.colour(p, "stripe", "white");
        const int stripes = 6;
        for (int i = 0; i < stripes; ++i) {
            // The division happens in double, because the product with w comes first, so no stripe
            // edge is truncated. For x 400 and w 240 the stripes are 40 wide and the first runs
            // from 280 to 320.
            const double xa = x - w / 2 + w * i / stripes, xb = x - w / 2 + w * (i + 1) / stripes;
            shapes::polygon(a.cr,
                            {{xa, base - h * 0.55}, {xb, base - h * 0.55}, {xb, base}, {xa, base}});
            a.ink.fill(a.cr, i % 2 == 0 ? c1 : c2);
            // The roof piece uses the same two edges as the wall piece below it, so the stripes
            // run on without a break up to the peak.
            shapes::polygon(a.cr, {{x, base - h}, {xa, base - h * 0.55}, {xb, base - h * 0.55}});
            a.ink.fill(a.cr, i % 2 == 0 ? c1 : c2);
        }
        // The stripes are filled without an outline, so the tent's contour is traced afterwards
        // over the finished fills.
        shapes::polygon(a.cr, {{x, base - h},
                               {x - w / 2, base - h * 0.55},
                               {x - w / 2, base},
                               {x + w / 2, base},
                               {x + w / 2, base - h * 0.55}});
        a.ink.scaled(0.6).stroke(a.cr);
        // The entrance is 0.4 of the height, lower than the 0.55 wall, so it does not cut into the
        // roof.
        shapes::polygon(a.cr, {{x - w * 0.12, base}, {x, base - h * 0.4}, {x + w * 0.12, base}});
        a.ink.scaled(0.5).flat(a.cr, Colour{0.15, 0.1, 0.15, 1});
        shapes::polygon(
            a.cr, {{x, base - h}, {x, base - h - 34}, {x + 26, base - h - 26}, {x, base - h - 18}});
        a.ink.scaled(0.5).flat(a.cr, c1);
    }
}

// x is the middle of the bus. The default base lies inside the floor band, so a floor layer listed
// after the bus would paint over its lower part.
void bus(const ArenaCanvas& a, const json& p) {
    const double x = p.at("x");
    const double base = p.value("base", a.floorTop + 10);
    const double s = p.value("scale", 1.0);
    const Colour c = a.colour(p, "colour", "white");
    const Colour stripe = a.colour(p, "stripe", "Democratic");
    const double w = 460 * s, h = 160 * s;
    // The body ends 22 above base, at the height of the wheel centres, which leaves the lower half
    // of the wheels showing beneath it.
    const double top = base - h - 22 * s;
    shapes::roundedRect(a.cr, x - w / 2, top, w, h, 22 * s);
    a.ink.shaded(a.cr, c);
    // Inset by 2 px on each side to stay within the edge of the body.
    cairo_rectangle(a.cr, x - w / 2 + 2, top + h * 0.62, w - 4, h * 0.16);
    a.ink.fill(a.cr, stripe);
    // Six windows 68 apart: at scale 1 the last one ends at 30 + 5 * 68 + 54 = 424 of the 460 px
    // body.
    for (int i = 0; i < 6; ++i) {
        shapes::roundedRect(a.cr, x - w / 2 + 30 * s + i * 68 * s, top + 18 * s, 54 * s, 46 * s,
                            6 * s);
        a.ink.scaled(0.5).shaded(a.cr, Colour{0.55, 0.78, 0.95, 1});
    }
    a.ink.scaled(0.8).text(a.cr, p.value("text", std::string("VOTE!")), 42 * s, x, top + h * 0.58,
                           stripe, stripe.darker(0.3), w * 0.7, 0.6);
    for (double wx : {x - w * 0.3, x + w * 0.3}) {
        shapes::ellipse(a.cr, wx, base - 22 * s, 30 * s, 30 * s);
        a.ink.shaded(a.cr, Colour{0.15, 0.15, 0.18, 1});
        shapes::ellipse(a.cr, wx, base - 22 * s, 12 * s, 12 * s);
        a.ink.scaled(0.5).flat(a.cr, Colour{0.7, 0.72, 0.76, 1});
    }
}

// Fills the picture's width with equal cars; their number and length are fixed, and the data sets
// colours, height and base.
void train(const ArenaCanvas& a, const json& p) {
    const double base = p.value("base", a.floorTop - 20);
    const Colour c = a.colour(p, "colour", "#2f6fe0");
    const Colour stripe = a.colour(p, "stripe", "white");
    const double h = p.value("height", 170.0);
    const double top = base - h;
    // Cars of 410 with gaps of 20 start at -40, 390, 820 and 1250. The first and last are cut off
    // by the picture's edges, so the train seems to run on.
    for (double x = -40; x < a.width; x += 430) {
        shapes::roundedRect(a.cr, x, top, 410, h - 14, 26);
        a.ink.shaded(a.cr, c);
        cairo_rectangle(a.cr, x + 2, top + h * 0.62, 406, 12);
        a.ink.fill(a.cr, stripe);
        for (int i = 0; i < 5; ++i) {
            shapes::roundedRect(a.cr, x + 24 + i * 78, top + 22, 58, 52, 8);
            a.ink.scaled(0.5).shaded(a.cr, Colour{0.7, 0.85, 0.97, 1});
        }
    }
    // The strip overlaps the bottom of the cars by 2 px and is drawn last, so it covers their
    // lower edge and closes the gaps at that height.
    cairo_rectangle(a.cr, 0, base - 16, a.width, 16);
    a.ink.fill(a.cr, Colour{0.2, 0.2, 0.24, 1});
}

// A station roof at height y on pillars that reach down to floorTop.
void canopy(const ArenaCanvas& a, const json& p) {
    const double y = p.value("y", 80.0);
    const Colour c = a.colour(p, "colour", "#3a3f5c");
    // Pillars come before the roof, whose slab reaches 10 px below y and so hides their top ends.
    for (const auto& item : p.at("pillars")) {
        const double x = item.get<double>();
        cairo_rectangle(a.cr, x - 10, y, 20, a.floorTop - y);
        a.ink.scaled(0.6).shaded(a.cr, c.lighter(0.1));
    }
    // The slab sticks out 10 px past the picture on both sides, so its short ends stay out of
    // sight.
    shapes::polygon(a.cr,
                    {{-10, y - 50}, {a.width + 10, y - 50}, {a.width + 10, y + 10}, {-10, y + 10}});
    a.ink.shaded(a.cr, c);
    // The clock is optional. With a radius of 36 around y + 48 its upper edge is at y + 12, just
    // under the slab's edge at y + 10.
    if (p.contains("clockX")) {
        const double x = p.at("clockX");
        shapes::ellipse(a.cr, x, y + 48, 36, 36);
        a.ink.shaded(a.cr, Colour{0.98, 0.97, 0.92, 1});
        cairo_move_to(a.cr, x, y + 48);
        cairo_line_to(a.cr, x, y + 24);
        cairo_move_to(a.cr, x, y + 48);
        cairo_line_to(a.cr, x + 16, y + 52);
        Ink::line(a.cr, a.ink.outline(), 4);
    }
}

// Paints the band from floorTop to the bottom in three passes: a gradient base, the pattern of the
// chosen style, and the front edge. A style name that matches no branch gets the base and the edge
// without a pattern, and raises no error.
void floor(const ArenaCanvas& a, const json& p) {
    const std::string style = p.value("style", "wood");
    const Colour c = a.colour(p, "colour", "#a8703f");
    const Colour c2 = a.colour(p, "detail", "#7a4f2a");
    const double top = a.floorTop;
    const double h = a.height - top;
    cairo_rectangle(a.cr, 0, top, a.width, h);
    // Lighter at the back edge and darker towards the viewer.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, a.height);
    cairo_pattern_add_color_stop_rgb(g, 0, c.lighter(0.12).r, c.lighter(0.12).g, c.lighter(0.12).b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.darker(0.25).r, c.darker(0.25).g, c.darker(0.25).b);
    cairo_set_source(a.cr, g);
    cairo_fill(a.cr);
    cairo_pattern_destroy(g);
    Random rng(p.value("seed", 29u));
    if (style == "wood" || style == "deck") {
        for (double y = top + 26; y < a.height; y += 30) {
            cairo_move_to(a.cr, 0, y);
            cairo_line_to(a.cr, a.width, y);
            // Each row of boards begins its joints at a new random offset and uses random board
            // lengths from 160 to 320, so joints do not line up from row to row.
            for (double x = rng.uniform(0, 200); x < a.width; x += rng.uniform(160, 320)) {
                cairo_move_to(a.cr, x, y - 30);
                cairo_line_to(a.cr, x, y);
            }
        }
        Ink::line(a.cr, c2, 2.5);
    } else if (style == "stone" || style == "tiles" || style == "concrete") {
        // The row height is 0.45 of the cell width: tiles are 64 by 28.8, the other styles 110 by
        // 49.5.
        const double cell = style == "tiles" ? 64 : 110;
        int row = 0;
        for (double y = top; y < a.height; y += cell * 0.45, ++row) {
            cairo_move_to(a.cr, 0, y);
            cairo_line_to(a.cr, a.width, y);
            // Odd rows are shifted by half a cell, 32 for tiles and 55 otherwise, as in a brick
            // bond.
            for (double x = (row % 2) * cell / 2; x < a.width; x += cell) {
                cairo_move_to(a.cr, x, y);
                cairo_line_to(a.cr, x, y + cell * 0.45);
            }
        }
        Ink::line(a.cr, c2, style == "tiles" ? 2 : 3);
        if (style == "tiles") {
            for (double x = 0; x < a.width; x += 160) {
                cairo_move_to(a.cr, x, top + 10);
                cairo_line_to(a.cr, x + 60, top + 10);
            }
            Ink::line(a.cr, Colour{1, 1, 1, 0.25}, 6);
        }
    } else if (style == "grass") {
        // One blade per 7 px of width, at a random depth. The blades are collected in one path and
        // drawn together at the end.
        for (double x = 0; x < a.width; x += 7) {
            const double y = top + rng.uniform(2, h);
            cairo_move_to(a.cr, x, y);
            cairo_line_to(a.cr, x + rng.uniform(-4, 4), y - rng.uniform(6, 14));
        }
        Ink::line(a.cr, c2, 2);
        // The pitch line is opt-in and is drawn after the grass, so no blade crosses it.
        if (p.value("lines", false)) {
            cairo_move_to(a.cr, 0, top + h * 0.45);
            cairo_line_to(a.cr, a.width, top + h * 0.45);
            Ink::line(a.cr, Colour{1, 1, 1, 0.85}, 6);
        }
    } else if (style == "asphalt") {
        for (int i = 0; i < 300; ++i) {
            shapes::ellipse(a.cr, rng.uniform(0, a.width), rng.uniform(top, a.height), 1.5, 1.5);
        }
        a.ink.fill(a.cr, c2);
        // Eight road dashes of 90 with gaps of 70; the last one runs from 1140 to 1230.
        for (double x = 20; x < a.width; x += 160) {
            cairo_rectangle(a.cr, x, top + h * 0.5, 90, 10);
        }
        a.ink.fill(a.cr, a.colour(p, "marking", "#f2d04a"));
    } else if (style == "snow" || style == "sand") {
        for (int i = 0; i < 40; ++i) {
            shapes::ellipse(a.cr, rng.uniform(0, a.width), rng.uniform(top + 8, a.height),
                            rng.uniform(20, 60), rng.uniform(3, 6));
        }
        // One fill for the whole group, so the half opacity does not add up where drifts overlap.
        a.ink.fill(a.cr, c2.withAlpha(0.5));
    } else if (style == "carpet") {
        for (double y = top + 20; y < a.height; y += 34) {
            for (double x = static_cast<int>(y) % 68 == 0 ? 0 : 34; x < a.width; x += 68) {
                shapes::star(a.cr, x, y, 8, 3.5, 5);
            }
        }
        a.ink.fill(a.cr, c2);
    } else if (style == "platform") {
        cairo_rectangle(a.cr, 0, top + 8, a.width, 16);
        a.ink.fill(a.cr, a.colour(p, "marking", "#f2d04a"));
        // Dark blocks of 14 px every 28 px over the strip painted just before, so half of it keeps
        // the marking colour.
        for (double x = 0; x < a.width; x += 28) {
            cairo_rectangle(a.cr, x, top + 8, 14, 16);
        }
        a.ink.fill(a.cr, Colour{0.15, 0.15, 0.15, 0.5});
    }
    // The floor's front edge: a highlight and an outline so the band reads at once.
    cairo_move_to(a.cr, 0, top + 3);
    cairo_line_to(a.cr, a.width, top + 3);
    Ink::line(a.cr, Colour{1, 1, 1, 0.35}, 4);
    // The outline follows the highlight because the two 4 px strokes, centred on top and top + 3,
    // overlap by 1 px and the dark one has to win.
    cairo_move_to(a.cr, 0, top);
    cairo_line_to(a.cr, a.width, top);
    Ink::line(a.cr, a.ink.outline(), 4);
}

} // namespace artgen::layers
