/*
 * Draws the game's on-screen controls and menu pieces with cairo and hands them to the picture
 * writer under the ui folder. The entry point runs one drawing method per group of pictures; the
 * method reads its own section of the UI settings, makes a canvas of the size given there, paints
 * from back to front and writes the result under a name that comes from the settings or is fixed
 * in the code. The drawing methods share only read-only settings, palette and style, so none
 * depends on another having run first. Lengths are mostly fractions of the picture size and the
 * ink is scaled to match, so changing a size in the settings keeps the proportions.
 */
#include "tools/art/UiGenerator.h"

#include "tools/art/IconPainter.h"
#include "tools/art/Shapes.h"
#include "tools/art/UiPieces.h"

#include <cmath>

namespace artgen {

namespace {

const Colour kWhite{1, 1, 1, 1};
const char* kFolder = "ui";

} // namespace

// Only references are kept, and ui_ points into the same data object, so both arguments must
// outlive the generator.
UiGenerator::UiGenerator(const ArtData& data, PictureWriter& out)
    : data_(data), out_(out), ui_(data.ui) {}

Colour UiGenerator::colour(const nlohmann::json& node, const char* key,
                           const char* fallback) const {
    return data_.palette.get(node, key, fallback);
}

// A missing settings key makes the JSON at() throw, and nothing here catches it, so the run ends
// at that point and the later groups are not drawn.
void UiGenerator::generate() {
    joystick();
    roundButtons();
    specialRing();
    icons();
    bars();
    panel();
    wideButtons();
    switches();
    glyphs();
    for (const auto& [party, value] : ui_.at("parties").items()) {
        // The parties section mixes plain values such as size and titleHeight with one object per
        // party. Only the objects are parties, and each gives two pictures: the titled emblem and
        // the badge.
        if (value.is_object()) {
            partyEmblem(party, true);
            partyEmblem(party, false);
        }
    }
    ladder();
}

void UiGenerator::joystick() {
    const auto& j = ui_.at("joystick");
    const int bs = j.at("base").get<int>();
    Canvas base(bs, bs);
    cairo_t* cr = base.cr();
    // The argument is 1 when the base is 256 pixels wide and follows the size from there, so the
    // outline keeps its weight relative to the picture. The other methods do the same with their
    // own reference sizes.
    const Ink ink = data_.pictureInk(bs / 256.0);
    const double c = bs / 2.0;
    const Colour ring = colour(j, "ring", "white");
    shapes::ellipse(cr, c, c, c - ink.width(), c - ink.width());
    ink.fill(cr, colour(j, "baseColour", "black").withAlpha(0.45));
    shapes::ellipse(cr, c, c, c - ink.width() * 2, c - ink.width() * 2);
    Ink::line(cr, ring.withAlpha(0.75), bs * 0.02);
    shapes::ellipse(cr, c, c, c * 0.55, c * 0.55);
    Ink::line(cr, ring.withAlpha(0.25), bs * 0.012);
    // Four arrow heads: walk left and right, jump up, crouch down.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        // The origin moves to the centre before the turn, so one upward triangle serves all four
        // directions in quarter turns. With a 256 pixel base, c is 128: the triangle's foot lies
        // about 90 pixels from the centre and its tip about 110. Save and restore keep the turns
        // from adding up.
        cairo_translate(cr, c, c);
        cairo_rotate(cr, i * M_PI / 2.0);
        shapes::polygon(cr, {{-bs * 0.06, -c * 0.7}, {bs * 0.06, -c * 0.7}, {0, -c * 0.86}});
        ink.scaled(0.5).flat(cr, ring.withAlpha(0.85));
        cairo_restore(cr);
    }
    out_.write(base, kFolder, "ui_joystick_base");

    const int ks = j.at("knob").get<int>();
    Canvas knob(ks, ks);
    const Ink kink = data_.pictureInk(ks / 160.0);
    // The disc's centre sits 2% of the size above the middle, and the rim circle below repeats
    // that offset to stay concentric. At 160 pixels the centre is at y 76.8 and the radius 70.4,
    // leaving 6.4 pixels free above and 12.8 below.
    ui::glossyDisc(knob.cr(), kink, ks / 2.0, ks / 2.0 - ks * 0.02, ks * 0.44,
                   colour(j, "knobColour", "white"));
    shapes::ellipse(knob.cr(), ks / 2.0, ks / 2.0 - ks * 0.02, ks * 0.2, ks * 0.2);
    Ink::line(knob.cr(), colour(j, "knobRim", "grey"), ks * 0.03);
    out_.write(knob, kFolder, "ui_joystick_knob");
}

void UiGenerator::roundButtons() {
    const auto& b = ui_.at("roundButtons");
    const int size = b.at("size").get<int>();
    for (const auto& [name, def] : b.items()) {
        // The numeric size entry sits beside the button definitions and is passed over here. For
        // the rest, the key itself becomes the picture's name.
        if (!def.is_object()) {
            continue;
        }
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        const Ink ink = data_.pictureInk(size / 192.0);
        ui::glossyDisc(cr, ink, size / 2.0, size / 2.0 - size * 0.02, size * 0.45,
                       colour(def, "colour", "party"));
        cairo_save(cr);
        cairo_translate(cr, size / 2.0, size / 2.0 - size * 0.02);
        cairo_scale(cr, size * 0.56, size * 0.56);
        // Cairo scales line widths along with the shapes, so the ink is divided by the factor just
        // applied. At size 192 one icon unit is about 107.5 pixels; without the division the
        // strokes would grow by that much and swamp the icon.
        const Ink glyphInk = ink.scaled(1.0 / (size * 0.56));
        IconPainter(glyphInk).paint(cr, def.at("icon").get<std::string>(), kWhite);
        cairo_restore(cr);
        out_.write(c, kFolder, name);
    }
}

void UiGenerator::specialRing() {
    // An empty frame: the fighter's own special icon shows through the middle, so the hole
    // matches the icon's disc.
    const auto& s = ui_.at("specialRing");
    const int size = s.at("size").get<int>();
    // The radius is stored as a fraction of the picture size in the style settings, so the hole
    // follows the icon's disc when either is changed.
    const double disc = data_.style.at("special").at("discRadius").get<double>() * size;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const Ink ink = data_.pictureInk(size / 192.0);
    const double cx = size / 2.0;
    const double outer = size * 0.48;
    auto ring = [&] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cx, outer, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        // The inner circle runs the opposite way to the outer one. Under cairo's default winding
        // rule the two directions cancel in the middle and leave it transparent; with both running
        // the same way the hole would be filled. The radius is slightly less than the disc's, so
        // the ring overlaps the icon's rim and no gap shows.
        cairo_arc_negative(cr, cx, cx, disc - ink.width() * 0.3, 2 * M_PI, 0);
        cairo_close_path(cr);
    };
    ring();
    const Colour light = colour(s, "colour", "gold");
    const Colour dark = colour(s, "dark", "orange");
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(p, 0, light.lighter(0.3).r, light.lighter(0.3).g,
                                     light.lighter(0.3).b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    // Preserving the path lets the ink outline both circles afterwards without building them
    // again.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    ink.stroke(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4.0;
        // Midway between hole and outer edge, so the eight stars, 45 degrees apart, stay centred
        // on the band whatever the disc radius. They gather in one path and are painted together
        // after the loop.
        const double r = (outer + disc) / 2.0;
        shapes::star(cr, cx + r * std::cos(a), cx + r * std::sin(a), size * 0.03, size * 0.013, 5);
    }
    ink.fill(cr, kWhite);
    out_.write(c, kFolder, s.at("name").get<std::string>());
}

void UiGenerator::icons() {
    const auto& icons = ui_.at("icons");
    const int size = icons.at("size").get<int>();
    for (const auto& [name, def] : icons.items()) {
        if (!def.is_object()) {
            continue;
        }
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        const Ink ink = data_.pictureInk(size / 192.0);
        ui::glossyDisc(cr, ink, size / 2.0, size / 2.0 - size * 0.02, size * 0.45,
                       colour(def, "colour", "grey"));
        // No save and restore is needed here: the canvas belongs to this one icon and nothing is
        // drawn on it after the icon.
        cairo_translate(cr, size / 2.0, size / 2.0 - size * 0.02);
        cairo_scale(cr, size * 0.58, size * 0.58);
        IconPainter(ink.scaled(1.0 / (size * 0.58)))
            .paint(cr, def.at("icon").get<std::string>(), kWhite);
        out_.write(c, kFolder, name);
    }
}

void UiGenerator::bars() {
    const auto& b = ui_.at("bars");
    const int fw = b.at("fillSize").at(0).get<int>();
    const int fh = b.at("fillSize").at(1).get<int>();
    for (const char* name : {"ui_bar_health_fill", "ui_bar_special_fill"}) {
        const auto& def = b.at(name);
        Canvas c(fw, fh);
        cairo_t* cr = c.cr();
        // No outline: the fill sits inside the frame, and a partly filled bar must not show a
        // dark edge where it is cut.
        shapes::roundedRect(cr, 0, 0, fw, fh, fh * 0.35);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, fh);
        const Colour top = colour(def, "top", "white");
        const Colour bottom = colour(def, "bottom", "grey");
        cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The highlight's radius is half its height, which gives it round ends. For a fill 40
        // pixels high it starts 12 pixels in from either side, runs from y 4.8 to 16 and has a
        // radius of 5.6. The fill must be wider than 0.6 of its height, or the highlight has no
        // width left.
        shapes::roundedRect(cr, fh * 0.3, fh * 0.12, fw - fh * 0.6, fh * 0.28, fh * 0.14);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
        cairo_fill(cr);
        out_.write(c, kFolder, name);
    }
    const int w = b.at("frameSize").at(0).get<int>();
    const int h = b.at("frameSize").at(1).get<int>();
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Ink ink = data_.pictureInk(0.8);
    const double m = ink.width();
    shapes::roundedRect(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) * 0.4);
    ink.fill(cr, colour(b, "frameTrack", "black"));
    shapes::roundedRect(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) * 0.4);
    Ink::line(cr, ink.outline(), m * 2.2);
    // The light edge is painted over the dark outline, not beside it. With m at 5 the dark line
    // reaches inwards to 10.5 and the light one covers 6.5 to 9.5, so a thin dark rim remains
    // between it and the track.
    shapes::roundedRect(cr, m * 1.6, m * 1.6, w - 3.2 * m, h - 3.2 * m, (h - 3.2 * m) * 0.4);
    Ink::line(cr, colour(b, "frameEdge", "white"), m * 0.6);
    out_.write(c, kFolder, "ui_bar_frame");
}

void UiGenerator::panel() {
    // Flat colours only, constant along every edge, so the panel can be stretched by 9-slice
    // with the corners kept.
    const auto& p = ui_.at("panel");
    const int w = p.at("size").at(0).get<int>();
    const int h = p.at("size").at(1).get<int>();
    const double r = p.at("radius").get<double>();
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // These measures are fixed pixels, unlike the fractions used for most other pictures. The 8
    // pixel edge line is centred on this inset, so it just reaches the canvas border without being
    // cut.
    const double m = 4.0;
    shapes::roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    Ink::line(cr, colour(p, "edge", "outline"), 8.0);
    shapes::roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    const Colour fill = colour(p, "fill", "navy");
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    // Filling after the edge line covers its inner half, so an opaque fill leaves 4 pixels of edge
    // visible; a translucent one lets the covered half show through.
    cairo_fill(cr);
    // The radius shrinks by the same 8 pixels as the extra inset, which keeps the inner line's
    // corners concentric with the outer ones: a radius of 32 becomes 24. This relies on the
    // configured radius being above 8.
    shapes::roundedRect(cr, m + 8, m + 8, w - 2 * m - 16, h - 2 * m - 16, r - 8);
    Ink::line(cr, colour(p, "inner", "slate"), 4.0);
    out_.write(c, kFolder, p.at("name").get<std::string>());
}

void UiGenerator::wideButtons() {
    const auto& b = ui_.at("wideButton");
    const int w = b.at("size").at(0).get<int>();
    const int h = b.at("size").at(1).get<int>();
    const double r = b.at("radius").get<double>();
    const Ink ink = data_.pictureInk(1.0);
    const double m = ink.width();
    for (int pressed = 0; pressed < 2; ++pressed) {
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        // The darker slab is drawn first and the face covers all but its lower lip. With h at 100
        // and m at 4, the released face spans 4 to 89 and the slab 11 to 96, so 7 pixels show.
        // Pressed, both span 6 to 91: the lip vanishes and the face sits 2 pixels lower. The
        // canvas and face sizes stay equal, so the two pictures can be swapped in place.
        const double drop = pressed ? 0.0 : h * 0.07;
        const double y = pressed ? h * 0.06 : m;
        shapes::roundedRect(cr, m, y + drop, w - 2 * m, h - 2 * m - h * 0.07, r);
        ink.flat(cr, colour(b, "bottom", "orange").darker(0.4));
        ui::glossyBox(cr, ink, m, y, w - 2 * m, h - 2 * m - h * 0.07, r,
                      colour(b, pressed ? "pressedTop" : "top", "gold"),
                      colour(b, pressed ? "pressedBottom" : "bottom", "orange"));
        out_.write(c, kFolder, pressed ? "ui_button_wide_pressed" : "ui_button_wide");
    }
}

void UiGenerator::glyphs() {
    // A key cap and a pad button in the controls' glossy look, with no name on them: the game
    // writes the bound key's name over the picture, so a rebound key needs no new picture.
    const auto& g = ui_.at("glyphs");
    const int size = g.at("size").get<int>();
    const Ink ink = data_.pictureInk(size / 192.0);
    const double m = ink.width();
    {
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        const double side = size * 0.1, r = size * 0.16;
        // The slab ends at the bottom margin while the face ends one side height above it, which
        // leaves the cap's front visible. At size 192 that strip is 19.2 pixels high.
        shapes::roundedRect(cr, m, m + side, size - 2 * m, size - 2 * m - side, r);
        ink.flat(cr, colour(g, "keyBottom", "grey").darker(0.45));
        ui::glossyBox(cr, ink, m, m, size - 2 * m, size - 2 * m - side, r,
                      colour(g, "keyTop", "white"), colour(g, "keyBottom", "grey"));
        out_.write(c, kFolder, "ui_glyph_key");
    }
    {
        Canvas c(size, size);
        ui::glossyDisc(c.cr(), ink, size / 2.0, size / 2.0, size * 0.45, colour(g, "pad", "black"));
        out_.write(c, kFolder, "ui_glyph_pad");
    }
}

void UiGenerator::switches() {
    const auto& s = ui_.at("switches");
    const int w = s.at("size").at(0).get<int>();
    const int h = s.at("size").at(1).get<int>();
    const Ink ink = data_.pictureInk(h / 110.0);
    for (int on = 1; on >= 0; --on) {
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        const double m = ink.width();
        const Colour body = colour(s, on ? "on" : "off", "grey");
        ui::glossyBox(cr, ink, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2.0, body.lighter(0.15),
                      body.darker(0.2));
        const double kr = (h - 2 * m) * 0.4;
        // The knob rests near the right end when on and near the left when off, and the label is
        // centred in the space it leaves. With w 220, h 110 and m 5, the knob radius is 40; on
        // puts the knob at 166.2 and the label at 65.6, off mirrors them to 53.8 and 154.4.
        const double kx = on ? w - m - kr - h * 0.08 : m + kr + h * 0.08;
        ui::glossyDisc(cr, ink, kx, h / 2.0, kr, colour(s, "knob", "white"));
        const std::string text = s.at(on ? "onText" : "offText").get<std::string>();
        const double tx = on ? (m + kx - kr) / 2.0 : (kx + kr + w - m) / 2.0;
        ink.scaled(0.6).text(cr, text, h * 0.36, tx, h * 0.63, kWhite, kWhite, w * 0.4, 1.0);
        out_.write(c, kFolder, on ? "switch_on" : "switch_off");
    }
}

void UiGenerator::partyEmblem(const std::string& party, bool titled) {
    // This is the whole parties section, which holds the shared size and title height; the single
    // party's entry is looked up only for its title. A badge therefore never reads the title.
    const auto& def = ui_.at("parties");
    const int size = def.at("size").get<int>();
    const PartyColours& pc = data_.palette.party(party);
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const Ink ink = data_.pictureInk(size / 256.0);
    const double cx = size / 2.0;
    const double cy = size * 0.44;
    // Sixteen narrow rays, 22.5 degrees apart, start near the centre and reach 0.42 of the size.
    // The disc painted next has radius 0.34 and hides their roots, so it must come after them; at
    // size 256 about 20 pixels of each ray stay visible.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8.0;
        shapes::polygon(
            cr, {{cx + size * 0.1 * std::cos(a - 0.1), cy + size * 0.1 * std::sin(a - 0.1)},
                 {cx + size * 0.42 * std::cos(a), cy + size * 0.42 * std::sin(a)},
                 {cx + size * 0.1 * std::cos(a + 0.1), cy + size * 0.1 * std::sin(a + 0.1)}});
    }
    ink.fill(cr, pc.light.withAlpha(0.55));
    ui::glossyDisc(cr, ink, cx, cy, size * 0.34, pc.main);
    shapes::ellipse(cr, cx, cy, size * 0.25, size * 0.25);
    Ink::line(cr, kWhite.withAlpha(0.8), size * 0.012);
    shapes::star(cr, cx, cy + size * 0.01, size * 0.17, size * 0.07, 5);
    ink.shaded(cr, kWhite);
    for (int i = -1; i <= 1; i += 2) {
        shapes::star(cr, cx + i * size * 0.16, cy + size * 0.14, size * 0.04, size * 0.017, 5);
    }
    ink.fill(cr, kWhite);
    ui::ribbon(cr, ink, size * 0.14, size * 0.86, size * 0.8, size * 0.14, pc.dark);
    // The party's name on the ribbon is readable only where the emblem is shown big (the party
    // choice); the badge beside a fighter or on the map, half that size or less, keeps the ribbon
    // and leaves out words too small to read.
    if (titled) {
        const double titleHeight = def.at("titleHeight").get<double>();
        ink.scaled(0.7).text(cr, def.at(party).at("title").get<std::string>(), size * titleHeight,
                             cx, size * 0.83, kWhite, kWhite, size * 0.68, 0.8);
    }
    out_.write(c, kFolder, "party_" + party + (titled ? "" : "_badge"));
}

void UiGenerator::ladder() {
    const auto& l = ui_.at("ladder");
    const int size = l.at("size").get<int>();
    const Ink ink = data_.pictureInk(size / 160.0);
    {
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        const double s = size;
        // The arrow points down, as y grows downwards: a shaft from 0.08 to 0.46 of the size, then
        // a wider head narrowing to its tip at 0.9. The corners go round the outline in order, so
        // moving one out of turn would make the shape cross itself.
        shapes::polygon(cr, {{s * 0.36, s * 0.08},
                             {s * 0.64, s * 0.08},
                             {s * 0.64, s * 0.46},
                             {s * 0.86, s * 0.46},
                             {s * 0.5, s * 0.9},
                             {s * 0.14, s * 0.46},
                             {s * 0.36, s * 0.46}});
        ink.shaded(cr, colour(l, "arrow", "gold"));
        out_.write(c, kFolder, "ladder_arrow");
    }
    {
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        ui::glossyDisc(cr, ink, size / 2.0, size / 2.0, size * 0.42, colour(l, "won", "green"));
        cairo_translate(cr, size / 2.0, size / 2.0);
        cairo_scale(cr, size * 0.6, size * 0.6);
        IconPainter(ink.scaled(1.0 / (size * 0.6))).paint(cr, "check", kWhite);
        out_.write(c, kFolder, "ladder_won");
    }
    const int ss = l.at("slotSize").get<int>();
    Canvas c(ss, ss);
    cairo_t* cr = c.cr();
    const Ink sink = data_.pictureInk(ss / 200.0);
    const double cx = ss / 2.0;
    ui::glossyDisc(cr, sink, cx, cx, ss * 0.46, colour(l, "slotRing", "gold"));
    // The inner circle covers the middle of the gold disc and leaves a band a tenth of the slot
    // size wide, 20 pixels at 200. The lettering comes last so that it lies on top.
    shapes::ellipse(cr, cx, cx, ss * 0.36, ss * 0.36);
    sink.shaded(cr, colour(l, "slotFill", "navy"));
    sink.text(cr, "VS", ss * 0.26, cx, cx + ss * 0.09, kWhite, colour(l, "slotRing", "gold"),
              ss * 0.5, 0.8);
    out_.write(c, kFolder, "ladder_slot");
}

} // namespace artgen
