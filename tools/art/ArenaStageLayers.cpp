// Halls, stages, studios, crowds and decorations.
#include "tools/art/ArenaLayers.h"
#include "tools/art/Random.h"
#include "tools/art/Shapes.h"

#include <cmath>

namespace artgen::layers {

using nlohmann::json;

// Fills the wall with a gradient that is darker at the top, then adds the pattern named by style.
// An unknown style leaves the wall plain and raises no error.
void backWall(const ArenaCanvas& a, const json& p) {
    const double top = p.value("top", 0.0);
    const double base = p.value("base", a.floorTop);
    const Colour c = a.colour(p, "colour", "#2b3152");
    const Colour c2 = a.colour(p, "trim", "#3b4370");
    const std::string style = p.value("style", "panels");
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, base);
    cairo_pattern_add_color_stop_rgb(g, 0, c.darker(0.25).r, c.darker(0.25).g, c.darker(0.25).b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    // Reaches 2 px below base, so no seam shows where the floor begins.
    cairo_rectangle(a.cr, 0, top, a.width, base - top + 2);
    cairo_set_source(a.cr, g);
    cairo_fill(a.cr);
    cairo_pattern_destroy(g);
    if (style == "panels") {
        // Panels 120 wide with gaps of 40. They begin 60 below the top of the wall and end 40
        // above its base.
        for (double x = 40; x < a.width; x += 160) {
            shapes::roundedRect(a.cr, x, top + 60, 120, base - top - 100, 8);
        }
        Ink::line(a.cr, c2, 4);
    } else if (style == "bricks") {
        for (double y = top; y < base; y += 26) {
            cairo_move_to(a.cr, 0, y);
            cairo_line_to(a.cr, a.width, y);
            // Every second course is shifted by half a brick. Counting from top makes the first
            // course start unshifted wherever the wall begins.
            const double off = static_cast<int>((y - top) / 26) % 2 == 0 ? 0 : 30;
            for (double x = off; x < a.width; x += 60) {
                cairo_move_to(a.cr, x, y);
                cairo_line_to(a.cr, x, y + 26);
            }
        }
        Ink::line(a.cr, c2, 2);
    } else if (style == "stars") {
        for (double y = top + 50; y < base - 20; y += 90) {
            for (double x = 60 + (static_cast<int>(y) % 180 == 0 ? 0 : 70); x < a.width; x += 140) {
                shapes::star(a.cr, x, y, 22, 9, 5);
            }
        }
        a.ink.fill(a.cr, c2);
    } else if (style == "wood") {
        for (double x = 0; x < a.width; x += 48) {
            cairo_move_to(a.cr, x, top);
            cairo_line_to(a.cr, x, base);
        }
        Ink::line(a.cr, c2, 2.5);
        // A rail across the boards, drawn after their lines so that it covers them.
        cairo_rectangle(a.cr, 0, base - 90, a.width, 10);
        a.ink.fill(a.cr, c2);
    }
}

// Each item is [x, y, width, height], with x and y at the upper left corner. Glass, bars and frame
// are painted in that order, so the frame covers the ends of the bars.
void windows(const ArenaCanvas& a, const json& p) {
    const Colour frame = a.colour(p, "frame", "#e8e0cc");
    const Colour top = a.colour(p, "glassTop", "#8ec5ff");
    const Colour bottom = a.colour(p, "glassBottom", "#e6f2ff");
    const bool arched = p.value("arched", false);
    for (const auto& w : p.at("items")) {
        const double x = w.at(0), y = w.at(1), ww = w.at(2), h = w.at(3);
        // Puts the window's contour into the current path. It is called again before each use,
        // because filling or stroking in cairo clears the path.
        auto shape = [&] {
            if (arched) {
                cairo_move_to(a.cr, x, y + ww / 2);
                // With y pointing down, the arc from pi to two pi runs over the top. Its radius is
                // half the width, so a window 100 wide has its straight sides start 50 below y,
                // and the height has to be larger than that.
                cairo_arc(a.cr, x + ww / 2, y + ww / 2, ww / 2, M_PI, 2 * M_PI);
                cairo_line_to(a.cr, x + ww, y + h);
                cairo_line_to(a.cr, x, y + h);
                cairo_close_path(a.cr);
            } else {
                cairo_rectangle(a.cr, x, y, ww, h);
            }
        };
        shape();
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
        cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(a.cr, g);
        cairo_fill(a.cr);
        cairo_pattern_destroy(g);
        cairo_move_to(a.cr, x + ww / 2, y);
        cairo_line_to(a.cr, x + ww / 2, y + h);
        cairo_move_to(a.cr, x, y + h * 0.55);
        cairo_line_to(a.cr, x + ww, y + h * 0.55);
        Ink::line(a.cr, frame, 7);
        // A 12 px dark line under an 8 px frame line on the same contour leaves a 2 px outline on
        // both sides of the frame.
        shape();
        Ink::line(a.cr, a.ink.outline(), 12);
        shape();
        Ink::line(a.cr, frame, 8);
    }
}

// Draws the left curtain, the right curtain and then the valance, which lies over the top of both.
void curtains(const ArenaCanvas& a, const json& p) {
    const Colour c = a.colour(p, "colour", "#8e1820");
    const Colour gold = a.colour(p, "gold", "gold");
    const double w = p.value("width", 170.0);
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? 0 : a.width - w;
        cairo_move_to(a.cr, x0, 0);
        cairo_line_to(a.cr, x0 + w, 0);
        // The right curtain is the left one mirrored. Its contour is walked the other way round,
        // so the curve's control points appear in reverse order; a change to one branch needs the
        // matching change in the other.
        if (side == 0) {
            cairo_curve_to(a.cr, x0 + w * 0.7, a.floorTop * 0.5, x0 + w * 0.3, a.floorTop * 0.7,
                           x0 + w * 0.5, a.floorTop);
            cairo_line_to(a.cr, x0, a.floorTop);
        } else {
            cairo_line_to(a.cr, x0 + w, a.floorTop);
            cairo_line_to(a.cr, x0 + w * 0.5, a.floorTop);
            cairo_curve_to(a.cr, x0 + w * 0.7, a.floorTop * 0.7, x0 + w * 0.3, a.floorTop * 0.5, x0,
                           0);
        }
        cairo_close_path(a.cr);
        a.ink.shaded(a.cr, c);
        // Three fold lines start at quarters of the width and lean towards the outer edge. They
        // end at 0.65, 0.75 and 0.85 of floorTop, longer the further right they start.
        for (int k = 1; k < 4; ++k) {
            const double fx = x0 + w * k / 4.0;
            cairo_move_to(a.cr, fx, 0);
            cairo_line_to(a.cr, side == 0 ? fx * 0.6 + 20 : fx + (a.width - fx) * 0.3,
                          a.floorTop * (0.55 + 0.1 * k));
        }
        Ink::line(a.cr, c.darker(0.35).withAlpha(0.6), 5);
    }
    cairo_move_to(a.cr, 0, 0);
    cairo_line_to(a.cr, a.width, 0);
    cairo_line_to(a.cr, a.width, 60);
    // Walks back from right to left in steps of 80 px, with the lower edge at 60 for even points
    // and 80 for odd ones. That makes the zigzag hem.
    for (int i = 16; i >= 0; --i) {
        const double x = a.width * i / 16.0;
        cairo_line_to(a.cr, x, i % 2 == 0 ? 60 : 80);
    }
    cairo_close_path(a.cr);
    a.ink.shaded(a.cr, c.darker(0.1));
    // The trim lies at 52, above the shallowest points of the hem at 60, so it stays on the cloth
    // along the full width.
    cairo_move_to(a.cr, 0, 52);
    cairo_line_to(a.cr, a.width, 52);
    Ink::line(a.cr, gold, 6);
}

// x is the middle and base the foot, which by default stands 10 px inside the floor band. Parts
// are stacked from back to front: body, front panel, star, desk top and microphone.
void podium(const ArenaCanvas& a, const json& p) {
    const double x = p.at("x");
    const double base = p.value("base", a.floorTop + 10);
    const double w = p.value("width", 130.0), h = p.value("height", 170.0);
    const Colour c = a.colour(p, "colour", "#7a4a2a");
    const Colour front = a.colour(p, "front", "Democratic");
    // Narrower at the foot than at the top: with the default width of 130 it goes from 130 down to
    // about 109.
    shapes::polygon(
        a.cr,
        {{x - w / 2, base - h}, {x + w / 2, base - h}, {x + w * 0.42, base}, {x - w * 0.42, base}});
    a.ink.shaded(a.cr, c);
    shapes::polygon(a.cr, {{x - w * 0.36, base - h * 0.8},
                           {x + w * 0.36, base - h * 0.8},
                           {x + w * 0.32, base - h * 0.1},
                           {x - w * 0.32, base - h * 0.1}});
    a.ink.scaled(0.6).shaded(a.cr, front);
    shapes::star(a.cr, x, base - h * 0.46, w * 0.17, w * 0.07, 5);
    a.ink.scaled(0.5).flat(a.cr, Colour{1, 1, 1, 1});
    // The desk top is 1.2 times as wide as the body and overlaps its upper edge by 4 px, so no gap
    // shows between them.
    shapes::roundedRect(a.cr, x - w * 0.6, base - h - 14, w * 1.2, 18, 6);
    a.ink.shaded(a.cr, c.lighter(0.1));
    cairo_move_to(a.cr, x - 10, base - h - 14);
    cairo_curve_to(a.cr, x - 10, base - h - 50, x - 30, base - h - 60, x - 40, base - h - 62);
    Ink::line(a.cr, a.ink.outline(), 4);
    // The microphone head is drawn last and covers the end of its stalk.
    shapes::ellipse(a.cr, x - 42, base - h - 64, 9, 7);
    a.ink.scaled(0.5).flat(a.cr, Colour{0.3, 0.3, 0.35, 1});
}

// Paints rows of people from the back to the front, so nearer rows cover the bodies behind. Rows
// further back are higher up, smaller and darker, which gives the depth.
void crowd(const ArenaCanvas& a, const json& p) {
    Random rng(p.value("seed", 13u));
    const double base = p.value("base", a.floorTop);
    const int rows = p.value("rows", 3);
    const double size = p.value("size", 26.0);
    const double signChance = p.value("signChance", 0.12);
    const bool outline = p.value("outline", true);
    for (int r = 0; r < rows; ++r) {
        const double y = base - (rows - 1 - r) * size * 1.3 - size * 0.6;
        // With the defaults the sizes go from 20.8 at the back to 26 in front, and the shade from
        // 0.45 to 0.10. The max avoids dividing by zero for a single row, which then gets the
        // values of the back row.
        const double s = size * (0.8 + 0.2 * r / std::max(1, rows - 1));
        const double shade = 0.45 - 0.35 * r / std::max(1, rows - 1);
        // Starts left of the picture and ends right of it, so the crowd is cut off at both edges
        // and leaves no empty margin.
        for (double x = rng.uniform(-s, 0); x < a.width + s; x += s * rng.uniform(1.2, 1.7)) {
            const Colour body = a.pick(p, "colours", rng.next()).darker(shade);
            const Colour skin = a.pick(p, "skins", rng.next()).darker(shade);
            // By default about one person in eight holds a sign. The "signs" list is read only
            // here, so data with a signChance of 0 can leave it out.
            if (rng.uniform(0, 1) < signChance) {
                const double sx = x + rng.uniform(-10, 10);
                // The stick and board come before the body, so the person hides the lower end. The
                // stick ends inside the board, 0.2 of the size above its lower edge, and is
                // covered there.
                cairo_move_to(a.cr, sx, y);
                cairo_line_to(a.cr, sx, y - s * 2.4);
                Ink::line(a.cr, Colour{0.45, 0.3, 0.2, 1}, 3);
                shapes::roundedRect(a.cr, sx - s * 1.1, y - s * 3.4, s * 2.2, s * 1.2, 3);
                // Signs are darkened half as much as people and so stand out in the back rows.
                a.ink.scaled(0.5).flat(a.cr, a.pick(p, "signs", rng.next()).darker(shade * 0.5));
            }
            shapes::roundedRect(a.cr, x - s * 0.62, y - s * 0.2, s * 1.24, s * 1.6, s * 0.5);
            if (outline) {
                a.ink.scaled(0.45).flat(a.cr, body);
            } else {
                a.ink.fill(a.cr, body);
            }
            shapes::ellipse(a.cr, x, y - s * 0.62, s * 0.42, s * 0.46);
            if (outline) {
                a.ink.scaled(0.45).flat(a.cr, skin);
            } else {
                a.ink.fill(a.cr, skin);
            }
        }
    }
}

// Hangs a cord in equal loops between x0 and x1 and strings small flags along it.
void bunting(const ArenaCanvas& a, const json& p) {
    const double y = p.at("y");
    const double sag = p.value("sag", 40.0);
    const double x0 = p.value("x0", 0.0), x1 = p.value("x1", a.width);
    const int loops = p.value("loops", 3);
    const double span = (x1 - x0) / loops;
    size_t k = 0;
    for (int l = 0; l < loops; ++l) {
        const double a0 = x0 + l * span;
        cairo_move_to(a.cr, a0, y);
        // Control points at thirds of the span keep x linear along the curve, and 1.33 times the
        // sag makes its lowest point hang 0.75 * 1.33, about one sag, below y.
        cairo_curve_to(a.cr, a0 + span / 3, y + sag * 1.33, a0 + span * 2 / 3, y + sag * 1.33,
                       a0 + span, y);
        Ink::line(a.cr, a.ink.outline(), 2.5);
        // Nine flags per loop, from 0.06 to 0.94 of the span. The limit leaves room for rounding
        // in the repeated sum, as the next value would be 1.05.
        for (double t = 0.06; t < 0.97; t += 0.11) {
            const double x = a0 + span * t;
            // The parabola of the same cord: at t 0.5 it gives exactly one sag, so the flags touch
            // the line drawn above. Changing one formula means changing the other.
            const double yy = y + sag * 4 * t * (1 - t);
            shapes::polygon(a.cr, {{x - 13, yy}, {x + 13, yy}, {x, yy + 32}});
            // The counter runs on from loop to loop, so the colour sequence does not restart at
            // each hanging point.
            a.ink.scaled(0.5).shaded(a.cr, a.pick(p, "colours", k++));
        }
    }
}

// Items are plain x positions, one per banner; size and height are shared by the whole layer.
void banners(const ArenaCanvas& a, const json& p) {
    const double top = p.value("top", 0.0);
    const double len = p.value("length", 260.0);
    const double w = p.value("width", 90.0);
    size_t k = 0;
    for (const auto& item : p.at("items")) {
        const double x = item.get<double>();
        const Colour c = a.pick(p, "colours", k++);
        // The middle of the lower edge is pulled up by 0.35 of the width to form a swallowtail.
        // With the defaults the tips are at 260 and the notch is at 228.5.
        shapes::polygon(a.cr, {{x - w / 2, top},
                               {x + w / 2, top},
                               {x + w / 2, top + len},
                               {x, top + len - w * 0.35},
                               {x - w / 2, top + len}});
        a.ink.scaled(0.7).shaded(a.cr, c);
        shapes::star(a.cr, x, top + len * 0.45, w * 0.3, w * 0.12, 5);
        a.ink.scaled(0.5).flat(a.cr, Colour{1, 1, 1, 1});
        cairo_move_to(a.cr, x - w / 2 + 8, top + 12);
        cairo_line_to(a.cr, x + w / 2 - 8, top + 12);
        Ink::line(a.cr, Colour{1, 1, 1, 0.7}, 4);
        // The rod is 8 px longer than the cloth on each side and is drawn last, so it covers the
        // banner's upper edge.
        cairo_rectangle(a.cr, x - w / 2 - 8, top - 4, w + 16, 10);
        a.ink.scaled(0.5).flat(a.cr, a.colour(p, "rod", "gold"));
    }
}

// Each item is [x, y, width, height] of the picture area; the frame adds 8 px around it. What is
// shown comes from the layer and not from the item, so screens in one layer share it and differ in
// colour.
void screens(const ArenaCanvas& a, const json& p) {
    const Colour frame = a.colour(p, "frame", "#1c1828");
    size_t k = 0;
    for (const auto& s : p.at("items")) {
        const double x = s.at(0), y = s.at(1), w = s.at(2), h = s.at(3);
        const Colour c = a.pick(p, "colours", k++);
        shapes::roundedRect(a.cr, x - 8, y - 8, w + 16, h + 16, 8);
        a.ink.flat(a.cr, frame);
        // The gradient runs mostly downwards with a slight slant to the right, from a lighter to a
        // darker tone.
        cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
        cairo_pattern_add_color_stop_rgb(g, 0, c.lighter(0.35).r, c.lighter(0.35).g,
                                         c.lighter(0.35).b);
        cairo_pattern_add_color_stop_rgb(g, 1, c.darker(0.2).r, c.darker(0.2).g, c.darker(0.2).b);
        cairo_rectangle(a.cr, x, y, w, h);
        cairo_set_source(a.cr, g);
        cairo_fill(a.cr);
        cairo_pattern_destroy(g);
        const std::string content = p.value("content", "star");
        if (content == "bars") {
            // Results coming in: two bars racing, one per party.
            cairo_rectangle(a.cr, x + w * 0.1, y + h * 0.3, w * 0.55, h * 0.16);
            a.ink.scaled(0.5).flat(a.cr, a.palette.resolve("Democratic"));
            cairo_rectangle(a.cr, x + w * 0.1, y + h * 0.56, w * 0.5, h * 0.16);
            a.ink.scaled(0.5).flat(a.cr, a.palette.resolve("Republican"));
        } else {
            // Any content other than "bars" ends up here, including a misspelt one.
            shapes::star(a.cr, x + w / 2, y + h / 2, h * 0.3, h * 0.12, 5);
            a.ink.scaled(0.5).flat(a.cr, Colour{1, 1, 1, 0.9});
        }
        // A faint slanted streak over the content, like a reflection on glass. It is drawn last
        // because it has to lie on top.
        cairo_move_to(a.cr, x + w * 0.05, y + h * 0.9);
        cairo_line_to(a.cr, x + w * 0.35, y + h * 0.1);
        Ink::line(a.cr, Colour{1, 1, 1, 0.12}, w * 0.08);
    }
}

// Builds a bookcase from the back forwards: dark back panel, books, shelf boards and finally the
// uprights.
void shelves(const ArenaCanvas& a, const json& p) {
    Random rng(p.value("seed", 17u));
    const double top = p.value("top", 80.0);
    const double base = p.value("base", a.floorTop);
    const double x0 = p.value("x0", 0.0), x1 = p.value("x1", a.width);
    const Colour wood = a.colour(p, "colour", "#6e4528");
    cairo_rectangle(a.cr, x0, top, x1 - x0, base - top);
    a.ink.shaded(a.cr, wood.darker(0.35));
    const double shelf = p.value("shelfHeight", 100.0);
    // Only rows that fit completely are drawn. With top 80, base 540 and a shelf of 100, rows
    // start at 92, 192, 292 and 392; a fifth would end at 592 and is left out.
    for (double y = top + 12; y + shelf <= base; y += shelf) {
        double x = x0 + 14;
        // A book is less than 25 px wide, so stopping 30 px before x1 keeps the last one inside
        // the case.
        while (x < x1 - 30) {
            const double w = rng.uniform(12, 24);
            const double h = shelf * rng.uniform(0.6, 0.85);
            // Books stand on the board, whose upper side is 12 above the end of the row. At 60 to
            // 85 percent of the shelf height they fit into the 88 px that a 100 px shelf leaves.
            cairo_rectangle(a.cr, x, y + shelf - 12 - h, w, h);
            a.ink.scaled(0.35).shaded(a.cr, a.pick(p, "books", rng.next()));
            // About one book in ten is followed by a wider gap of 14 px.
            x += w + (rng.uniform(0, 1) < 0.1 ? 14 : 1);
        }
        cairo_rectangle(a.cr, x0, y + shelf - 12, x1 - x0, 12);
        a.ink.scaled(0.5).shaded(a.cr, wood);
    }
    // Four bays need five uprights, one at each end included. They come after the rows and cover
    // books and boards that cross them.
    for (double x = x0; x <= x1; x += (x1 - x0) / p.value("bays", 4)) {
        cairo_rectangle(a.cr, x - 8, top, 16, base - top);
        a.ink.scaled(0.5).shaded(a.cr, wood);
    }
}

// Splits the height between top and base into equal tiers, dots each with spectators, and closes
// the stand with a wall that reaches down to the floor. With floorTop 540 the defaults give four
// tiers of 65 px.
void stands(const ArenaCanvas& a, const json& p) {
    Random rng(p.value("seed", 19u));
    const double top = p.value("top", 240.0);
    const double base = p.value("base", a.floorTop - 40);
    const Colour c = a.colour(p, "colour", "#3a3f5c");
    const int tiers = p.value("tiers", 4);
    const double th = (base - top) / tiers;
    for (int t = 0; t < tiers; ++t) {
        const double y = top + t * th;
        // One pixel taller than the tier, so no seam shows; the next tier paints over the excess.
        cairo_rectangle(a.cr, 0, y, a.width, th + 1);
        a.ink.fill(a.cr, c.lighter(0.05 * t));
        for (double x = rng.uniform(0, 10); x < a.width; x += rng.uniform(9, 14)) {
            // The random shift of up to 3 px keeps the heads from forming a ruled line.
            shapes::ellipse(a.cr, x, y + th * 0.45 + rng.uniform(-3, 3), 4.5, 5.5);
            a.ink.fill(a.cr, a.pick(p, "fans", rng.next()));
        }
        cairo_move_to(a.cr, 0, y + th);
        cairo_line_to(a.cr, a.width, y + th);
        Ink::line(a.cr, c.darker(0.4), 3);
    }
    // The wall fills the space left under the tiers and goes 2 px past floorTop to meet the floor
    // without a gap.
    cairo_rectangle(a.cr, 0, base, a.width, a.floorTop - base + 2);
    a.ink.shaded(a.cr, a.colour(p, "wall", "#1f5fa8"));
    // Boards of 150 px every 240 px; the sixth starts at 1260 and is cut off by the right edge.
    // Their height is what remains of the wall after 8 px above and below, 24 with the default
    // base.
    for (double x = 60; x < a.width; x += 240) {
        shapes::roundedRect(a.cr, x, base + 8, 150, a.floorTop - base - 16, 4);
        a.ink.scaled(0.5).flat(a.cr, Colour{1, 1, 1, 0.9});
    }
}

} // namespace artgen::layers
