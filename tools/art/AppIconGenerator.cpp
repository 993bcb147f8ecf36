#include "tools/art/AppIconGenerator.h"

#include "tools/art/Canvas.h"
#include "tools/art/IconPainter.h"
#include "tools/art/Shapes.h"

#include <algorithm>

namespace artgen {

AppIconGenerator::AppIconGenerator(const ArtData& data)
    : data_(data), def_(data.ui.at("appIcon")) {}

int AppIconGenerator::generate(const std::filesystem::path& folder) const {
    const std::string name = def_.at("name").get<std::string>();
    int written = 0;
    for (const auto& entry : def_.at("sizes")) {
        const int size = entry.get<int>();
        Canvas c(size, size);
        draw(c.cr(), size);
        const std::string box = std::to_string(size) + "x" + std::to_string(size);
        const auto dir = folder / box / "apps";
        std::filesystem::create_directories(dir);
        c.writePng((dir / (name + ".png")).string());
        ++written;
    }
    // The page's home-screen icon for launchers that cut every icon to their own shape: kept
    // apart from the icon theme's sizes, which the desktop installs.
    for (const auto& entry : def_.at("maskableSizes")) {
        const int size = entry.get<int>();
        Canvas c(size, size);
        drawMaskable(c.cr(), size);
        const auto dir = folder / "maskable";
        std::filesystem::create_directories(dir);
        c.writePng((dir / (name + "-" + std::to_string(size) + ".png")).string());
        ++written;
    }
    return written;
}

void AppIconGenerator::drawBurst(cairo_t* cr, const Ink& ink, double centre, double outer,
                                 int size) const {
    const int points = def_.at("burstPoints").get<int>();
    shapes::star(cr, centre, centre, outer, outer * (0.3 / 0.44), points);
    ink.shaded(cr, data_.palette.get(def_, "burst", "gold"));

    cairo_translate(cr, centre, centre + size * 0.02);
    // Below 24 pixels the fist grows over the burst's points, so its fingers stay apart.
    const double glyph = outer * (size < 24 ? 0.8 / 0.44 : 0.62 / 0.44);
    cairo_scale(cr, glyph, glyph);
    IconPainter(ink.scaled(1.0 / glyph))
        .paint(cr, def_.at("glyph").get<std::string>(),
               data_.palette.get(def_, "glyphColour", "white"));
}

void AppIconGenerator::drawMaskable(cairo_t* cr, int size) const {
    // Launchers cut a maskable icon to a circle, a squircle or a rounded square, keeping at
    // least the circle of 40 % of its size around the middle: the two parties fill the whole
    // square, opaque to its corners, and the burst's points stay inside that circle.
    const double s = size;
    const Ink ink = data_.pictureInk(s / 192.0);
    const PartyColours& left = data_.palette.party(def_.at("upperParty").get<std::string>());
    const PartyColours& right = data_.palette.party(def_.at("lowerParty").get<std::string>());
    cairo_rectangle(cr, 0, 0, s, s);
    ink.shadedNoOutline(cr, left.main);
    shapes::polygon(cr, {{s, 0}, {s, s}, {0, s}});
    ink.shadedNoOutline(cr, right.main);
    drawBurst(cr, ink, s / 2.0, s * 0.4 - ink.width(), size);
}

void AppIconGenerator::draw(cairo_t* cr, int size) const {
    // A rounded tile split corner to corner between the two parties, a gold burst in the
    // middle and the attack button's fist on it: the game in one glance.
    const double s = size;
    // The outline keeps a little over half a pixel on the smallest icons: thinner fades out,
    // and a whole pixel around every finger of a 16-pixel fist leaves only outline.
    const double houseWidth = data_.pictureInk().width();
    const Ink ink = data_.pictureInk(std::max(s / 192.0, 0.6 / houseWidth));
    const double m = std::max(ink.width() * 0.5, s * 0.03);
    const double tile = s - 2 * m;
    const double radius = tile * 0.2;
    const PartyColours& left = data_.palette.party(def_.at("upperParty").get<std::string>());
    const PartyColours& right = data_.palette.party(def_.at("lowerParty").get<std::string>());

    cairo_save(cr);
    shapes::roundedRect(cr, m, m, tile, tile, radius);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, s, s);
    ink.shadedNoOutline(cr, left.main);
    shapes::polygon(cr, {{s, 0}, {s, s}, {0, s}});
    ink.shadedNoOutline(cr, right.main);
    cairo_restore(cr);
    shapes::roundedRect(cr, m, m, tile, tile, radius);
    ink.stroke(cr);

    drawBurst(cr, ink, s / 2.0, tile * 0.44, size);
}

} // namespace artgen
