/*
 * Paints the end-of-fight banners and the campaign trophies from sizes, colours and words in the
 * art data. generate() drives two painters: one banner per entry of the results list, then one
 * trophy per party. Each builds a fresh canvas from back to front, because later shapes cover
 * earlier ones, and hands it to the shared PictureWriter. Positions are mostly fractions of the
 * canvas size, so a new size in the data rescales the layout.
 */
#include "tools/art/RewardGenerator.h"

#include "tools/art/Shapes.h"
#include "tools/art/UiPieces.h"

#include <cmath>

namespace artgen {

namespace {

const Colour kWhite{1, 1, 1, 1};
const char* kFolder = "screens";

} // namespace

// Both arguments are kept as references, so the data and the writer must outlive the generator.
RewardGenerator::RewardGenerator(const ArtData& data, PictureWriter& out)
    : data_(data), out_(out) {}

void RewardGenerator::generate() {
    for (const auto& def : data_.screens.at("results")) {
        banner(def);
    }
    // Entries under "parties" that are not objects are passed over, because trophy() looks its
    // argument up in the palette as a party.
    for (const auto& [party, colours] : data_.ui.at("parties").items()) {
        if (colours.is_object()) {
            trophy(party);
        }
    }
}

// The entry's "name" becomes the file stem, so it must differ from every other stem of the run or
// the writer throws.
void RewardGenerator::banner(const nlohmann::json& def) {
    const int w = def.at("size").at(0).get<int>();
    const int h = def.at("size").at(1).get<int>();
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Ink ink = data_.pictureInk(1.4);
    const Palette& pal = data_.palette;
    const std::string raysWord = def.value("rays", "");
    if (!raysWord.empty()) {
        const Colour r = pal.resolve(raysWord);
        // Sixteen wedges start 22.5 degrees apart and are 11.25 degrees wide, so each gap is as
        // wide as a ray. They gather in one path and are filled together below.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8.0;
            cairo_move_to(cr, w / 2.0, h / 2.0);
            cairo_arc(cr, w / 2.0, h / 2.0, w * 0.5, a, a + M_PI / 16.0);
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, r.r, r.g, r.b, 0.55);
        cairo_fill(cr);
        for (int i = 0; i < 5; ++i) {
            // The five stars run from 0.2 to 0.8 of the width; even ones sit lower (0.14 of the
            // height) than odd ones (0.08).
            const double x = w * (0.2 + 0.15 * i);
            const double y = h * (i % 2 == 0 ? 0.14 : 0.08);
            shapes::star(cr, x, y, h * 0.07, h * 0.03, 5);
            ink.scaled(0.5).shaded(cr, pal.resolve("gold"));
        }
    } else {
        // A defeat gets no sunshine: just a few falling tears of rain.
        for (int i = 0; i < 7; ++i) {
            const double x = w * (0.15 + 0.12 * i);
            cairo_move_to(cr, x, h * 0.05);
            cairo_line_to(cr, x - 12, h * 0.22);
        }
        Ink::line(cr, Colour{0.6, 0.7, 0.9, 0.8}, 6);
    }
    ui::ribbon(cr, ink, w * 0.12, w * 0.88, h * 0.56, h * 0.42, pal.get(def, "ribbon", "navy"));
    ink.text(cr, def.at("text").get<std::string>(), h * 0.36, w / 2.0, h * 0.69,
             pal.get(def, "top", "white"), pal.get(def, "bottom", "gold"), w * 0.7, 1.2);
    out_.write(c, kFolder, def.at("name").get<std::string>());
}

void RewardGenerator::trophy(const std::string& party) {
    const auto& def = data_.screens.at("complete");
    const int s = def.at("size").get<int>();
    const PartyColours& pc = data_.palette.party(party);
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    const Ink ink = data_.pictureInk(1.4);
    const Colour gold = data_.palette.get(def, "cup", "gold");
    const double cx = s / 2.0;
    // Twenty wedges, 9 degrees wide with 9-degree gaps. Their centre is at 0.4 of the height and
    // their radius is 0.48, so the upward rays run off the top edge of the canvas.
    for (int i = 0; i < 20; ++i) {
        const double a = i * M_PI / 10.0;
        cairo_move_to(cr, cx, s * 0.4);
        cairo_arc(cr, cx, s * 0.4, s * 0.48, a, a + M_PI / 20.0);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, pc.light.r, pc.light.g, pc.light.b, 0.6);
    cairo_fill(cr);
    // Handles, cup, stem and a two-step base in the party colour.
    for (int side = -1; side <= 1; side += 2) {
        // Each handle is a ring: the inner circle runs the opposite way to the outer one, so
        // cairo's default winding rule leaves a hole. The new sub-paths stop a line from joining
        // the two circles. The cup, drawn next, hides the inner side of both rings.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + side * s * 0.22, s * 0.3, s * 0.1, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx + side * s * 0.22, s * 0.3, s * 0.055, 2 * M_PI, 0);
        ink.shaded(cr, gold);
    }
    cairo_move_to(cr, cx - s * 0.24, s * 0.16);
    cairo_line_to(cr, cx + s * 0.24, s * 0.16);
    cairo_curve_to(cr, cx + s * 0.24, s * 0.42, cx + s * 0.12, s * 0.5, cx + s * 0.04, s * 0.52);
    cairo_line_to(cr, cx - s * 0.04, s * 0.52);
    cairo_curve_to(cr, cx - s * 0.12, s * 0.5, cx - s * 0.24, s * 0.42, cx - s * 0.24, s * 0.16);
    cairo_close_path(cr);
    ink.shaded(cr, gold);
    shapes::ellipse(cr, cx, s * 0.16, s * 0.24, s * 0.035);
    ink.shaded(cr, gold.darker(0.25));
    shapes::star(cr, cx, s * 0.32, s * 0.09, s * 0.04, 5);
    ink.scaled(0.6).shaded(cr, pc.main);
    // The pieces overlap so that no gap shows: the cup ends at 0.52, the stem spans 0.5 to 0.6,
    // the upper step 0.59 to 0.65 and the lower one 0.64 to 0.74.
    shapes::roundedRect(cr, cx - s * 0.04, s * 0.5, s * 0.08, s * 0.1, s * 0.02);
    ink.shaded(cr, gold);
    shapes::roundedRect(cr, cx - s * 0.16, s * 0.59, s * 0.32, s * 0.06, s * 0.02);
    ink.shaded(cr, gold);
    shapes::roundedRect(cr, cx - s * 0.2, s * 0.64, s * 0.4, s * 0.1, s * 0.02);
    ink.shaded(cr, pc.main);
    shapes::ellipse(cr, cx - s * 0.09, s * 0.28, s * 0.03, s * 0.08);
    ink.fill(cr, Colour{1, 1, 1, 0.45});
    ui::ribbon(cr, ink, s * 0.12, s * 0.88, s * 0.84, s * 0.13, pc.dark);
    ink.text(cr, def.at("title").get<std::string>(), s * 0.075, cx, s * 0.867, kWhite, kWhite,
             s * 0.7, 0.8);
    out_.write(c, kFolder, "complete_" + party);
}

} // namespace artgen
