#include "tools/art/ScreenGenerator.h"

#include "tools/art/ArenaGenerator.h"
#include "tools/art/FighterPainter.h"
#include "tools/art/HandPointer.h"
#include "tools/art/RewardGenerator.h"
#include "tools/art/Shapes.h"
#include "tools/art/UiPieces.h"

#include <cmath>

namespace artgen {

namespace {

const Colour kWhite{1, 1, 1, 1};
const char* kFolder = "screens";

// Each wedge takes half of its step and leaves the other half open: with a count of 24 the step is
// 15 degrees and the ray 7.5.
void rays(cairo_t* cr, double cx, double cy, double r, int count, const Colour& c) {
    for (int i = 0; i < count; ++i) {
        const double a = i * 2 * M_PI / count;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a, a + M_PI / count);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

} // namespace

// s_ is a reference into data.screens, so the data must outlive this object, as must the writer.
ScreenGenerator::ScreenGenerator(const ArtData& data, PictureWriter& out)
    : data_(data), out_(out), s_(data.screens),
      width_(data.style.at("screen").at("size").at(0).get<int>()),
      height_(data.style.at("screen").at("size").at(1).get<int>()) {}

void ScreenGenerator::generate() {
    title();
    menu();
    intro();
    campaign();
    tutorial();
    // Sharing the writer means banner and trophy stems are also checked against the stems written
    // above.
    RewardGenerator(data_, out_).generate();
}

Canvas ScreenGenerator::wideBackdrop(size_t arena, double darken, double& left) const {
    // The full-screen pictures are shown centred at their own shape: a phone from 16:9 to
    // 21:9 sees as much of the sides as it is wide, a 16:9 one crops them. Figures and words
    // stay in the middle 16:9, which every screen shows whole.
    const int wide = height_ * 21 / 9;
    left = (wide - width_) / 2.0;
    Canvas c = ArenaGenerator(data_, out_).paint(arena, wide, height_);
    // The arena leaves its stretch on the drawing; what comes after is drawn unstretched.
    cairo_identity_matrix(c.cr());
    cairo_set_source_rgba(c.cr(), 0.03, 0.02, 0.1, darken);
    cairo_paint(c.cr());
    return c;
}

// groundY is where the shadows are centred, and the figures are painted with the same value, so
// both move together.
void ScreenGenerator::fighters(cairo_t* cr, const nlohmann::json& names, double groundY,
                               double scale, bool facingEachOther) const {
    const size_t n = names.size();
    const Ink ink = data_.fighterInk();
    for (size_t i = 0; i < n; ++i) {
        const FighterLook& look = data_.fighter(names.at(i).get<std::string>());
        // Figures spread evenly from 0.22 to 0.78 of the width: two stand at the ends, and a third
        // takes 0.5 between them. A single one is handled apart because n - 1 would be zero.
        const double x = width_ * (n == 1 ? 0.5 : 0.22 + 0.56 * i / (n - 1.0));
        // Two fighters square up; a line-up all face the same way, like the player's fighter.
        const bool faceRight = facingEachOther ? i == 0 : true;
        // The shadow goes down before its figure so that the feet cover it.
        shapes::ellipse(cr, x, groundY, scale * 0.8, scale * 0.12);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_fill(cr);
        paintIdleFigure(cr, look, ink, data_.rig, x, groundY, scale, faceRight);
    }
}

void ScreenGenerator::title() {
    const auto& t = s_.at("title");
    const int w = t.at("size").at(0).get<int>();
    const int h = t.at("size").at(1).get<int>();
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Ink ink = data_.pictureInk(1.6);
    // A wide burst behind the words: squash a round one to the logo's shape.
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    // The burst's radius of at most 0.48 h becomes about 0.46 w sideways, so it stays inside the
    // canvas. The scale is undone before shading because a stroke made under it would come out
    // wider sideways than up and down.
    cairo_scale(cr, w / (h * 1.05), 1.0);
    shapes::burst(cr, 0, 0, h * 0.48, h * 0.36, 20, 7);
    cairo_restore(cr);
    ink.shaded(cr, data_.palette.get(t, "burst", "gold"));
    const auto& words = t.at("words");
    for (size_t i = 0; i < words.size(); ++i) {
        const auto& word = words.at(i);
        cairo_save(cr);
        // Each word tilts its own way, the two parties squaring up.
        cairo_translate(cr, w / 2.0, h * (0.4 + 0.38 * i));
        cairo_rotate(cr, i % 2 == 0 ? -0.05 : 0.04);
        ink.text(cr, word.at("text").get<std::string>(), h * 0.34, 0, 0,
                 data_.palette.get(word, "top", "white"),
                 data_.palette.get(word, "bottom", "white"), w * 0.9, 1.4);
        cairo_restore(cr);
    }
    for (int side = -1; side <= 1; side += 2) {
        shapes::star(cr, w / 2.0 + side * w * 0.42, h * 0.5, h * 0.09, h * 0.04, 5);
        ink.scaled(0.6).shaded(cr, kWhite);
    }
    out_.write(c, kFolder, t.at("name").get<std::string>());
}

void ScreenGenerator::menu() {
    const auto& m = s_.at("menu");
    Canvas c(width_, height_);
    cairo_t* cr = c.cr();
    const Colour left = data_.palette.get(m, "left", "Democratic");
    const Colour right = data_.palette.get(m, "right", "Republican");
    // Two party halves meeting on a slanted line, rays from the centre, stars scattered.
    shapes::polygon(cr, {{0, 0}, {width_ * 0.56, 0}, {width_ * 0.44, height_}, {0, height_}});
    {
        // Both halves run from a lighter top outer corner to a darker bottom middle, so they
        // darken towards the same point. The context holds its own reference to the pattern, which
        // is why it can be destroyed right after the fill.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, width_ * 0.5, height_);
        cairo_pattern_add_color_stop_rgb(p, 0, left.lighter(0.2).r, left.lighter(0.2).g,
                                         left.lighter(0.2).b);
        cairo_pattern_add_color_stop_rgb(p, 1, left.darker(0.35).r, left.darker(0.35).g,
                                         left.darker(0.35).b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    shapes::polygon(
        cr,
        {{width_ * 0.56, 0}, {width_ * 1.0, 0}, {width_ * 1.0, height_}, {width_ * 0.44, height_}});
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(width_, 0, width_ * 0.5, height_);
        cairo_pattern_add_color_stop_rgb(p, 0, right.lighter(0.2).r, right.lighter(0.2).g,
                                         right.lighter(0.2).b);
        cairo_pattern_add_color_stop_rgb(p, 1, right.darker(0.35).r, right.darker(0.35).g,
                                         right.darker(0.35).b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The radius is the full width, so the rays reach the corners of any screen less than about
    // one and a half times as tall as it is wide.
    rays(cr, width_ / 2.0, height_ * 0.45, width_, 24, Colour{1, 1, 1, 0.07});
    cairo_move_to(cr, width_ * 0.56, 0);
    cairo_line_to(cr, width_ * 0.44, height_);
    // The wide white line must come first: the 5-pixel line over it leaves 4.5 pixels of white on
    // either side and covers the seam between the halves.
    Ink::line(cr, kWhite, 14);
    cairo_move_to(cr, width_ * 0.56, 0);
    cairo_line_to(cr, width_ * 0.44, height_);
    Ink::line(cr, data_.palette.outline(), 5);
    for (int i = 0; i < 26; ++i) {
        // Multiplying and wrapping gives a scatter that is the same in every run: the first star
        // is at (40, 30), the second at (237, 161) on a screen large enough not to wrap. The
        // centres stay in the upper 70 percent.
        const double x = std::fmod(i * 197.0 + 40, width_);
        const double y = std::fmod(i * 131.0 + 30, height_ * 0.7);
        shapes::star(cr, x, y, 10 + (i % 4) * 4, 4 + (i % 4) * 1.6, 5);
    }
    // One fill for all the stars keeps the tint even where two overlap.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
    // A city along the bottom so buttons placed there still sit on something.
    const Colour city = data_.palette.get(m, "skyline", "black");
    double x = 0;
    int k = 0;
    while (x < width_) {
        // Widths vary from 60 to 129 and heights from 60 to 189 without a random generator: the
        // first building is 60 by 60, the second 97 by 113. The last may run past the right edge,
        // where it is cut off.
        const double bw = 60 + (k * 37) % 70;
        const double bh = 60 + (k * 53) % 130;
        cairo_rectangle(cr, x, height_ - bh, bw, bh);
        x += bw + 4;
        ++k;
    }
    cairo_set_source_rgba(cr, city.r, city.g, city.b, 0.55);
    cairo_fill(cr);
    out_.write(c, kFolder, m.at("name").get<std::string>());
}

void ScreenGenerator::intro() {
    for (const auto& def : s_.at("intro")) {
        double left = 0.0;
        Canvas c = wideBackdrop(def.at("arena").get<size_t>(), 0.2, left);
        cairo_t* cr = c.cr();
        cairo_translate(cr, left, 0.0);
        const auto& names = def.at("fighters");
        const double ground = height_ * 0.92;
        fighters(cr, names, ground, 118, true);
        const Ink ink = data_.pictureInk(1.2);
        if (names.size() == 2) {
            shapes::burst(cr, width_ / 2.0, height_ * 0.5, 110, 70, 12, 3);
            ink.shaded(cr, Colour{1.0, 0.82, 0.2, 1});
            ink.text(cr, "VS", 96, width_ / 2.0, height_ * 0.5 + 34, kWhite,
                     Colour{1.0, 0.9, 0.6, 1}, 0, 1.2);
        }
        ui::ribbon(cr, ink, width_ * 0.2, width_ * 0.8, 70, 76, Colour{0.16, 0.18, 0.32, 1});
        ink.text(cr, def.at("caption").get<std::string>(), 44, width_ / 2.0, 86, kWhite,
                 Colour{1.0, 0.9, 0.6, 1}, width_ * 0.56, 0.8);
        out_.write(c, kFolder, def.at("name").get<std::string>());
    }
}

void ScreenGenerator::campaign() {
    for (const auto& [party, list] : s_.at("campaign").items()) {
        const PartyColours& pc = data_.palette.party(party);
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& def = list.at(i);
            double left = 0.0;
            Canvas c = wideBackdrop(def.at("arena").get<size_t>(), 0.35, left);
            cairo_t* cr = c.cr();
            cairo_translate(cr, left, 0.0);
            // Wash the scene in the party's colour, then line up three of its fighters.
            cairo_set_source_rgba(cr, pc.dark.r, pc.dark.g, pc.dark.b, 0.35);
            cairo_paint(cr);
            fighters(cr, def.at("fighters"), height_ * 0.96, 88, false);
            const Ink ink = data_.pictureInk(1.3);
            ui::ribbon(cr, ink, width_ * 0.16, width_ * 0.84, 96, 110, pc.main);
            ink.text(cr, def.at("title").get<std::string>(), 72, width_ / 2.0, 122, kWhite,
                     pc.light.lighter(0.5), width_ * 0.64, 1.1);
            shapes::roundedRect(cr, width_ * 0.18, 168, width_ * 0.64, 58, 29);
            ink.flat(cr, Colour{0.05, 0.05, 0.12, 0.75});
            ink.text(cr, def.at("subtitle").get<std::string>(), 30, width_ / 2.0, 207, kWhite,
                     kWhite, width_ * 0.6, 0.6);
            const std::string step = std::to_string(i + 1) + " / " + std::to_string(list.size());
            ink.text(cr, step, 34, width_ * 0.08, 60, kWhite, pc.light, 0, 0.7);
            out_.write(c, kFolder, "campaign_" + party + "_" + std::to_string(i + 1));
        }
    }
}

void ScreenGenerator::tutorial() {
    // The overlay is put together in the fight from these pieces, so it follows the controls
    // wherever the player's layout puts them (left- or right-handed, any size, any screen
    // width): a shade for the arena behind the controls, a ring laid around each control
    // explained, a pointing hand at the ring, and one card per step.
    const auto& t = s_.at("tutorial");
    const Colour shade = data_.palette.get(t, "shade", "#000000b0");
    const Colour ring = data_.palette.get(t, "ring", "#ffdb4d");
    const Ink ink = data_.pictureInk(1.0);
    {
        Canvas c(8, 8);
        cairo_set_source_rgba(c.cr(), shade.r, shade.g, shade.b, shade.a);
        cairo_paint(c.cr());
        out_.write(c, kFolder, "tutorial_shade");
    }
    {
        const int size = t.at("ringSize").get<int>();
        Canvas c(size, size);
        const double line = size * 0.035;
        shapes::ellipse(c.cr(), size / 2.0, size / 2.0, size / 2.0 - line, size / 2.0 - line);
        Ink::line(c.cr(), ring.withAlpha(0.35), line * 2.4);
        shapes::ellipse(c.cr(), size / 2.0, size / 2.0, size / 2.0 - line, size / 2.0 - line);
        Ink::line(c.cr(), ring, line);
        out_.write(c, kFolder, "tutorial_ring");
    }
    {
        // One hand for each way it comes in at 45 degrees, its finger tip in the picture's
        // corner that faces the ring.
        const int px = t.at("handSize").get<int>();
        const double size = px, in = size * 0.06, out = size * 0.94;
        const struct {
            const char* name;
            double tipX, tipY, fromX, fromY;
        } hands[] = {
            {"tutorial_hand_up_right", in, out, size, 0},
            {"tutorial_hand_up_left", out, out, 0, 0},
            {"tutorial_hand_down_right", in, in, size, size},
            {"tutorial_hand_down_left", out, in, 0, size},
        };
        for (const auto& h : hands) {
            Canvas c(px, px);
            paintHandPointer(c.cr(), ink, h.tipX, h.tipY, h.fromX, h.fromY, size * 0.86);
            out_.write(c, kFolder, h.name);
        }
    }
    // The cards are the boxes only: their words are labels in the fight scene, which speak of
    // the device in hand and name the player's own keys.
    const int cardW = t.at("cardSize").at(0).get<int>();
    const int cardH = t.at("cardSize").at(1).get<int>();
    for (const auto& step : t.at("steps")) {
        Canvas c(cardW, cardH);
        cairo_t* cr = c.cr();
        shapes::roundedRect(cr, 4, 4, cardW - 8, cardH * 0.6, 30);
        ink.flat(cr, Colour{0.17, 0.19, 0.32, 0.95});
        out_.write(c, kFolder, step.at("name").get<std::string>());
    }
}

} // namespace artgen
