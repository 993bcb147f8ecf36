/*
 * Draws one thrown prop by matching the fighter's prop kind against a fixed list and handing over
 * to the method for that kind. Those methods share one small coordinate box around the origin,
 * look most of their colours up in the fighter's settings with a fallback, and build outlines with
 * the shape helpers before an Ink call paints them. Parts go down back to front, so the order of
 * the blocks inside a method decides what covers what. Several methods turn the canvas and leave
 * it turned; the save and restore around the dispatch take the turn back.
 */
#include "tools/art/ThrownPropPainter.h"

#include "tools/art/Shapes.h"

#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

// Fixed white for details that take no colour from the fighter's settings, such as the ballot, two
// of the chat bubbles and the small stars on the badge ring.
const Colour kWhite{1, 1, 1, 1};

} // namespace

// The look and the palette are kept as references, so both must outlive the painter. The ink is
// the painter's own, built from the palette's outline colour with numbers that suit a drawing
// about one unit wide.
ThrownPropPainter::ThrownPropPainter(const FighterLook& look, const Palette& palette)
    : look_(look), palette_(palette), ink_(palette.outline(), 0.04, 0.32, 0.3) {}

// Looks the key up among the fighter's special settings and passes the fighter's party along. The
// fallback may be a colour name, a hex string or "party", as the calls below show.
Colour ThrownPropPainter::colour(const char* key, const char* fallback) const {
    return palette_.get(look_.special, key, fallback, look_.party);
}

// Adds a highlight of 45% white without an outline. Call it after the surface below has been
// inked, and with no path pending, because the ellipse joins whatever path is current and would be
// filled together with it.
void ThrownPropPainter::shine(cairo_t* cr, double x, double y, double rx, double ry) const {
    shapes::ellipse(cr, x, y, rx, ry);
    ink_.fill(cr, Colour{1, 1, 1, 0.45});
}

// The kind is compared exactly, so an empty or differently cased name ends in the exception as
// well. A new prop needs a branch here besides its own method.
void ThrownPropPainter::paint(cairo_t* cr) const {
    const std::string& k = look_.specialKind;
    cairo_save(cr);
    if (k == "pie") {
        pie(cr);
    } else if (k == "newspaper") {
        newspaper(cr);
    } else if (k == "microphone") {
        microphone(cr);
    } else if (k == "ballotbox") {
        ballotBox(cr);
    } else if (k == "tomato") {
        tomato(cr);
    } else if (k == "shoe") {
        shoe(cr);
    } else if (k == "mug") {
        mug(cr);
    } else if (k == "book") {
        book(cr);
    } else if (k == "gavel") {
        gavel(cr);
    } else if (k == "egg") {
        egg(cr);
    } else if (k == "megaphone") {
        megaphone(cr);
    } else if (k == "sign") {
        sign(cr);
    } else if (k == "phone") {
        phone(cr);
    } else if (k == "stamp") {
        stamp(cr);
    } else if (k == "badge") {
        badge(cr);
    } else {
        // The message carries the fighter's name and the kind, which is enough to find the entry
        // to correct.
        throw std::runtime_error(look_.name + ": no drawing for thrown prop '" + k + "'");
    }
    cairo_restore(cr);
}

void ThrownPropPainter::pie(cairo_t* cr) const {
    const Colour crust = colour("crust", "#e0a85a");
    cairo_move_to(cr, -0.44, 0.02);
    cairo_line_to(cr, 0.44, 0.02);
    cairo_line_to(cr, 0.35, 0.24);
    cairo_line_to(cr, -0.35, 0.24);
    cairo_close_path(cr);
    ink_.shaded(cr, crust);
    // Six grooves, at x = -0.3, -0.18 and so on up to 0.3. The limit of 0.31 leaves room for
    // rounding in the repeated addition, which could otherwise drop the last one. The factor 1.1
    // at the top leans them outwards like the walls of the dish.
    for (double x = -0.3; x <= 0.31; x += 0.12) {
        cairo_move_to(cr, x * 1.1, 0.06);
        cairo_line_to(cr, x, 0.2);
    }
    ink_.stroke(cr, 0.5);
    // The rim, six puffs and the peak are gathered into one path before a single shadedUnion call.
    // The puffs sit 0.128 apart but are 0.2 wide, so they overlap; inking them one by one would
    // draw outlines across the filling.
    shapes::ellipse(cr, 0, 0.0, 0.46, 0.1);
    for (int i = 0; i < 6; ++i) {
        shapes::ellipse(cr, -0.32 + i * 0.128, -0.08 - 0.04 * std::sin(i * 1.1), 0.1, 0.09);
    }
    shapes::ellipse(cr, 0.0, -0.2, 0.14, 0.1);
    ink_.shadedUnion(cr, colour("filling", "white"));
    shapes::ellipse(cr, 0.03, -0.34, 0.075, 0.07);
    ink_.shaded(cr, colour("topping", "cherry"));
    shine(cr, 0.0, -0.36, 0.025, 0.02);
    cairo_move_to(cr, 0.05, -0.4);
    cairo_curve_to(cr, 0.07, -0.46, 0.12, -0.48, 0.16, -0.48);
    ink_.stroke(cr, 0.8);
}

void ThrownPropPainter::newspaper(cairo_t* cr) const {
    cairo_rotate(cr, -0.55);
    const Colour paper = colour("paper", "offwhite");
    shapes::roundedRect(cr, -0.44, -0.14, 0.84, 0.28, 0.04);
    ink_.shaded(cr, paper);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, -0.36, -0.08 + i * 0.055);
        cairo_line_to(cr, i == 0 ? 0.0 : 0.3, -0.08 + i * 0.055);
    }
    Ink::line(cr, colour("ink", "charcoal").withAlpha(0.7), 0.03);
    shapes::ellipse(cr, 0.4, 0.0, 0.07, 0.14);
    ink_.shaded(cr, paper.darker(0.08));
    // Starting at the centre makes cairo_arc add a straight line out to the arc's first point, so
    // the three-quarter turn reads as the inner end of a roll.
    cairo_move_to(cr, 0.4, 0.0);
    cairo_arc(cr, 0.4, 0.0, 0.04, 0, M_PI * 1.5);
    ink_.stroke(cr, 0.5);
    // The band is 0.3 high against 0.28 for the paper and is painted last, so it sticks out by
    // 0.01 above and below, as if wrapped around.
    cairo_rectangle(cr, -0.06, -0.15, 0.08, 0.3);
    ink_.shaded(cr, colour("band", "party"));
}

void ThrownPropPainter::microphone(cairo_t* cr) const {
    cairo_rotate(cr, -0.6);
    cairo_move_to(cr, -0.09, -0.05);
    cairo_line_to(cr, 0.09, -0.05);
    cairo_line_to(cr, 0.05, 0.44);
    cairo_line_to(cr, -0.05, 0.44);
    cairo_close_path(cr);
    ink_.shaded(cr, colour("handle", "black"));
    shapes::roundedRect(cr, -0.11, -0.1, 0.22, 0.1, 0.03);
    ink_.shaded(cr, colour("band", "party"));
    shapes::ellipse(cr, 0.0, -0.25, 0.19, 0.19);
    const Colour head = colour("head", "steel");
    ink_.shaded(cr, head);
    // The head's ellipse is built again because the first one was used up by the shading, and the
    // clip needs a path of its own. The inner save and restore confine the clip to the mesh, so
    // the turn made at the top stays in force for the shine.
    cairo_save(cr);
    shapes::ellipse(cr, 0.0, -0.25, 0.19, 0.19);
    cairo_clip(cr);
    // One loop lays both directions of the mesh: d runs -0.2, -0.13 and so on to 0.15, giving six
    // lines each way. They are longer than the head is wide, and the clip trims them to its round
    // edge.
    for (double d = -0.2; d <= 0.2; d += 0.07) {
        cairo_move_to(cr, d, -0.45);
        cairo_line_to(cr, d, -0.05);
        cairo_move_to(cr, -0.2, -0.25 + d);
        cairo_line_to(cr, 0.2, -0.25 + d);
    }
    Ink::line(cr, head.darker(0.4), 0.014);
    cairo_restore(cr);
    shine(cr, -0.07, -0.33, 0.05, 0.035);
}

// Three faces share the corner (0.2, -0.2). The side is darkened and the lid lightened from the
// same box colour, so one setting recolours the whole box. Move a shared corner in all the
// polygons that use it, or a gap opens.
void ThrownPropPainter::ballotBox(cairo_t* cr) const {
    const Colour box = colour("box", "white");
    shapes::polygon(cr, {{-0.38, -0.2}, {0.2, -0.2}, {0.2, 0.36}, {-0.38, 0.36}});
    ink_.shaded(cr, box);
    shapes::polygon(cr, {{0.2, -0.2}, {0.38, -0.34}, {0.38, 0.2}, {0.2, 0.36}});
    ink_.shaded(cr, box.darker(0.18));
    shapes::polygon(cr, {{-0.38, -0.2}, {-0.2, -0.34}, {0.38, -0.34}, {0.2, -0.2}});
    ink_.shaded(cr, box.lighter(0.2));
    shapes::polygon(cr, {{-0.16, -0.26}, {-0.1, -0.3}, {0.2, -0.3}, {0.14, -0.26}});
    ink_.fill(cr, colour("slot", "charcoal"));
    // A ballot on its way in.
    shapes::polygon(cr, {{-0.08, -0.28}, {-0.02, -0.5}, {0.18, -0.46}, {0.12, -0.28}});
    ink_.shaded(cr, kWhite);
    shapes::roundedRect(cr, -0.3, -0.08, 0.42, 0.3, 0.04);
    ink_.shaded(cr, colour("label", "party"));
    cairo_move_to(cr, -0.2, 0.06);
    cairo_line_to(cr, -0.1, 0.15);
    cairo_line_to(cr, 0.05, -0.02);
    Ink::line(cr, kWhite, 0.05);
}

void ThrownPropPainter::tomato(cairo_t* cr) const {
    // The curve passes through its points, and the top middle at -0.28 lies lower than its
    // neighbours at -0.3. That makes the dent where the leaf star and the stalk are placed
    // afterwards.
    shapes::smoothClosed(cr, {{0.0, -0.28},
                              {0.3, -0.3},
                              {0.42, 0.0},
                              {0.3, 0.3},
                              {0.0, 0.36},
                              {-0.3, 0.3},
                              {-0.42, 0.0},
                              {-0.3, -0.3}});
    ink_.shaded(cr, colour("body", "#e8372b"));
    shine(cr, -0.18, -0.12, 0.08, 0.05);
    shapes::star(cr, 0.0, -0.28, 0.2, 0.06, 5);
    ink_.shaded(cr, colour("leaf", "#3f9a3a"));
    cairo_move_to(cr, 0.0, -0.3);
    cairo_line_to(cr, 0.03, -0.42);
    Ink::line(cr, colour("leaf", "#3f9a3a").darker(0.4), 0.05);
}

void ThrownPropPainter::shoe(cairo_t* cr) const {
    cairo_rotate(cr, -0.25);
    const Colour upper = colour("upper", "leather");
    cairo_move_to(cr, 0.2, -0.3);
    cairo_line_to(cr, 0.38, -0.3);
    cairo_curve_to(cr, 0.42, -0.1, 0.42, 0.05, 0.4, 0.16);
    cairo_line_to(cr, -0.36, 0.16);
    cairo_curve_to(cr, -0.5, 0.16, -0.5, 0.0, -0.36, -0.04);
    cairo_curve_to(cr, -0.2, -0.06, -0.02, -0.1, 0.2, -0.3);
    cairo_close_path(cr);
    ink_.shaded(cr, upper);
    // The sole starts at y = 0.12, above the upper's flat bottom at 0.16, so it hides that edge
    // and leaves no gap between the two.
    shapes::roundedRect(cr, -0.46, 0.12, 0.9, 0.1, 0.04);
    ink_.shaded(cr, colour("sole", "black"));
    // Each lace moves 0.07 to the right and 0.05 up from the one before, following the slope of
    // the instep.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -0.04 + i * 0.07, -0.12 - i * 0.05);
        cairo_line_to(cr, 0.06 + i * 0.07, -0.05 - i * 0.05);
    }
    Ink::line(cr, colour("laces", "mustard"), 0.035);
    shine(cr, -0.25, 0.0, 0.07, 0.025);
}

void ThrownPropPainter::mug(cairo_t* cr) const {
    const Colour body = colour("body", "white");
    // The handle is half a ring: the outer arc runs one way, the inner arc runs back, and closing
    // joins them. The new sub-path keeps the first arc from being tied to an earlier point. The
    // handle comes before the body, which reaches x = 0.22 and so hides the ends at 0.2.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.2, 0.02, 0.16, -M_PI / 2, M_PI / 2);
    cairo_arc_negative(cr, 0.2, 0.02, 0.08, M_PI / 2, -M_PI / 2);
    cairo_close_path(cr);
    ink_.shaded(cr, body);
    shapes::roundedRect(cr, -0.3, -0.24, 0.52, 0.56, 0.08);
    ink_.shaded(cr, body);
    cairo_save(cr);
    shapes::roundedRect(cr, -0.3, -0.24, 0.52, 0.56, 0.08);
    cairo_clip(cr);
    // The band is wider than the mug on both sides, so its short edges fall outside the clip. What
    // remains is a strip that seems to run round the body.
    cairo_rectangle(cr, -0.4, 0.0, 0.8, 0.12);
    ink_.shaded(cr, colour("band", "party"));
    cairo_restore(cr);
    shapes::ellipse(cr, -0.04, -0.24, 0.26, 0.06);
    ink_.flat(cr, colour("coffee", "#6b3f22"));
    for (double x : {-0.14, 0.04}) {
        cairo_move_to(cr, x, -0.34);
        cairo_curve_to(cr, x - 0.06, -0.4, x + 0.06, -0.44, x, -0.5);
    }
    Ink::line(cr, Colour{0.9, 0.92, 0.96, 0.9}, 0.035);
    shine(cr, -0.2, -0.05, 0.03, 0.1);
}

void ThrownPropPainter::book(cairo_t* cr) const {
    cairo_rotate(cr, -0.3);
    const Colour cover = colour("cover", "party");
    // The pages go down first and reach x = 0.36 and y = 0.4, while the cover painted over them
    // ends at 0.3 and 0.38. What shows is a strip along the right and a thin one below.
    shapes::polygon(cr, {{-0.3, -0.36}, {0.3, -0.36}, {0.36, -0.3}, {0.36, 0.4}, {-0.24, 0.4}});
    ink_.shaded(cr, colour("pages", "cream"));
    for (double y = -0.26; y < 0.36; y += 0.06) {
        cairo_move_to(cr, 0.31, y);
        cairo_line_to(cr, 0.35, y + 0.04);
    }
    Ink::line(cr, Colour{0.6, 0.5, 0.4, 0.7}, 0.01);
    shapes::roundedRect(cr, -0.36, -0.42, 0.66, 0.8, 0.04);
    ink_.shaded(cr, cover);
    cairo_rectangle(cr, -0.36, -0.42, 0.09, 0.8);
    ink_.shaded(cr, cover.darker(0.25));
    const Colour title = colour("title", "gold");
    shapes::star(cr, 0.0, -0.1, 0.13, 0.055, 5);
    ink_.scaled(0.7).flat(cr, title);
    cairo_move_to(cr, -0.15, 0.12);
    cairo_line_to(cr, 0.17, 0.12);
    cairo_move_to(cr, -0.1, 0.2);
    cairo_line_to(cr, 0.12, 0.2);
    Ink::line(cr, title, 0.035);
}

void ThrownPropPainter::gavel(cairo_t* cr) const {
    cairo_rotate(cr, -0.7);
    shapes::roundedRect(cr, -0.045, -0.1, 0.09, 0.56, 0.04);
    ink_.shaded(cr, colour("handle", "brown"));
    const Colour head = colour("head", "wood");
    shapes::roundedRect(cr, -0.38, -0.32, 0.76, 0.24, 0.07);
    ink_.shaded(cr, head);
    // The values are left edges, not centres. With a width of 0.08 the bands cover -0.26 to -0.18
    // and 0.18 to 0.26, which is symmetric about the handle.
    for (double x : {-0.26, 0.18}) {
        cairo_rectangle(cr, x, -0.32, 0.08, 0.24);
        ink_.shaded(cr, colour("band", "gold"));
    }
    shapes::ellipse(cr, -0.38, -0.2, 0.05, 0.12);
    ink_.shaded(cr, head.lighter(0.15));
    shine(cr, 0.0, -0.27, 0.12, 0.025);
}

void ThrownPropPainter::egg(cairo_t* cr) const {
    cairo_rotate(cr, 0.25);
    shapes::smoothClosed(cr, {{0.0, -0.42},
                              {0.24, -0.28},
                              {0.32, 0.06},
                              {0.2, 0.34},
                              {0.0, 0.4},
                              {-0.2, 0.34},
                              {-0.32, 0.06},
                              {-0.24, -0.28}});
    ink_.shaded(cr, colour("shell", "#fff8ea"));
    const Colour spots = colour("spots", "#e9dcc2");
    // The first entry spells out std::pair so that the element type of the list can be deduced;
    // the bare braces after it could not supply it.
    for (const auto& p : {std::pair{0.1, 0.1}, {-0.12, 0.18}, {0.14, -0.18}, {-0.05, -0.02}}) {
        shapes::ellipse(cr, p.first, p.second, 0.035, 0.03);
        ink_.fill(cr, spots);
    }
    shine(cr, -0.12, -0.18, 0.05, 0.09);
}

void ThrownPropPainter::megaphone(cairo_t* cr) const {
    cairo_rotate(cr, -0.2);
    shapes::roundedRect(cr, -0.16, 0.02, 0.09, 0.26, 0.03);
    ink_.shaded(cr, colour("handle", "charcoal"));
    shapes::polygon(cr, {{-0.42, -0.08}, {0.26, -0.3}, {0.26, 0.26}, {-0.42, 0.06}});
    ink_.shaded(cr, colour("body", "white"));
    shapes::roundedRect(cr, -0.46, -0.1, 0.08, 0.18, 0.03);
    ink_.shaded(cr, colour("handle", "charcoal"));
    shapes::ellipse(cr, 0.28, -0.02, 0.1, 0.3);
    ink_.shaded(cr, colour("bell", "party"));
    shapes::ellipse(cr, 0.3, -0.02, 0.05, 0.2);
    ink_.fill(cr, colour("bell", "party").darker(0.45));
    for (int i = 0; i < 3; ++i) {
        // A fresh sub-path for each sound wave, since cairo_arc would otherwise draw a line from
        // the end of the previous arc to the start of this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.3, -0.02, 0.36 + i * 0.06, -0.5, 0.5);
    }
    Ink::line(cr, colour("bell", "party"), 0.025);
}

void ThrownPropPainter::sign(cairo_t* cr) const {
    cairo_rotate(cr, 0.15);
    // The stick is painted before the board, which covers its top end from y = -0.05 to 0.06.
    shapes::roundedRect(cr, -0.035, -0.05, 0.07, 0.5, 0.02);
    ink_.shaded(cr, colour("stick", "wood"));
    const Colour text = colour("text", "party");
    shapes::roundedRect(cr, -0.42, -0.4, 0.84, 0.46, 0.04);
    ink_.shaded(cr, colour("board", "white"));
    shapes::roundedRect(cr, -0.36, -0.34, 0.72, 0.34, 0.03);
    Ink::line(cr, text, 0.025);
    ink_.scaled(0.4).text(cr, "VOTE", 0.22, 0.0, -0.09, text, text.darker(0.2), 0.62, 0.3);
}

void ThrownPropPainter::phone(cairo_t* cr) const {
    cairo_rotate(cr, -0.3);
    // Case, body and screen are stacked rectangles, each smaller than the last. At the sides this
    // leaves 0.05 of case and then 0.03 of body showing, so resizing one changes the borders of
    // its neighbours.
    shapes::roundedRect(cr, -0.22, -0.42, 0.44, 0.84, 0.08);
    ink_.shaded(cr, colour("case", "party"));
    shapes::roundedRect(cr, -0.17, -0.35, 0.34, 0.66, 0.04);
    ink_.flat(cr, colour("body", "black"));
    const Colour screen = colour("screen", "#7fd0ff");
    shapes::roundedRect(cr, -0.14, -0.32, 0.28, 0.58, 0.03);
    ink_.shadedNoOutline(cr, screen);
    // Chat bubbles: this phone is mid-argument.
    shapes::roundedRect(cr, -0.11, -0.26, 0.17, 0.09, 0.03);
    ink_.fill(cr, kWhite);
    shapes::roundedRect(cr, -0.04, -0.12, 0.15, 0.09, 0.03);
    // This bubble takes the party's main colour straight from the look, so no key in the special
    // settings can change it.
    ink_.fill(cr, look_.partyMain);
    shapes::roundedRect(cr, -0.11, 0.02, 0.19, 0.09, 0.03);
    ink_.fill(cr, kWhite);
    shapes::ellipse(cr, 0.0, 0.36, 0.03, 0.03);
    ink_.fill(cr, Colour{0.5, 0.5, 0.55, 1});
}

void ThrownPropPainter::stamp(cairo_t* cr) const {
    cairo_rotate(cr, -0.3);
    const Colour handle = colour("handle", "party");
    shapes::roundedRect(cr, -0.07, -0.28, 0.14, 0.24, 0.04);
    ink_.shaded(cr, handle.darker(0.2));
    shapes::ellipse(cr, 0.0, -0.3, 0.15, 0.13);
    ink_.shaded(cr, handle);
    shine(cr, -0.05, -0.35, 0.05, 0.03);
    // The base covers the lower end of the handle's neck, and the ink strip below overlaps the
    // base by 0.01 so that no seam shows.
    shapes::roundedRect(cr, -0.34, -0.06, 0.68, 0.2, 0.05);
    ink_.shaded(cr, colour("base", "charcoal"));
    shapes::roundedRect(cr, -0.36, 0.13, 0.72, 0.09, 0.03);
    ink_.shaded(cr, colour("ink", "party"));
    ink_.scaled(0.3).text(cr, "OK", 0.12, 0.0, 0.09, kWhite, kWhite, 0.4, 0.2);
}

void ThrownPropPainter::badge(cairo_t* cr) const {
    const Colour ring = colour("ring", "party");
    shapes::ellipse(cr, 0.0, 0.0, 0.44, 0.44);
    ink_.shaded(cr, ring);
    shapes::ellipse(cr, 0.0, 0.0, 0.33, 0.33);
    ink_.shaded(cr, colour("face", "white"));
    // Twelve stars, 30 degrees apart, are collected into one path and filled once. Their distance
    // of 0.385 is the middle between the face's radius 0.33 and the ring's 0.44; keep it so if
    // either changes.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6.0;
        shapes::star(cr, 0.385 * std::cos(a), 0.385 * std::sin(a), 0.035, 0.015, 5);
    }
    ink_.fill(cr, kWhite);
    shapes::star(cr, 0.0, -0.08, 0.16, 0.07, 5);
    ink_.scaled(0.6).shaded(cr, colour("star", "party"));
    ink_.scaled(0.35).text(cr, "VOTE", 0.12, 0.0, 0.2, ring, ring.darker(0.3), 0.42, 0.3);
    shine(cr, -0.2, -0.22, 0.1, 0.05);
}

} // namespace artgen
