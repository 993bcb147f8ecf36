/*
 * Draws the full picture set of one fighter with cairo and hands each canvas to the PictureWriter.
 * The rig parts are painted first and kept in a map, because the preview is composed from those
 * same canvases instead of being painted again. The portrait paints its own figure as vectors, and
 * the description card embeds a portrait rendered at the size it needs. The drawing methods are
 * const and return their canvas by value; files are written only by generate and props.
 */
#include "tools/art/FighterGenerator.h"

#include "tools/art/FighterPainter.h"
#include "tools/art/HeldPropPainter.h"
#include "tools/art/Shapes.h"
#include "tools/art/ThrownPropPainter.h"

#include <cmath>
#include <cstdio>

namespace artgen {

// Only references are kept, so the data and the writer must outlive the generator.
FighterGenerator::FighterGenerator(const ArtData& data, PictureWriter& out)
    : data_(data), out_(out) {}

void FighterGenerator::generate(const FighterLook& look) {
    const std::string folder = "fighters/" + look.name;
    // All parts are painted before the first write, so a suffix that has no painter throws before
    // any file of this fighter is written.
    std::map<std::string, Canvas> pictures = parts(look);
    for (const auto& [suffix, canvas] : pictures) {
        out_.write(canvas, folder, look.name + "_" + suffix);
    }
    out_.write(preview(pictures), folder, look.name + "_preview");
    out_.write(portrait(look, data_.style.at("portrait").at("size").get<int>()), folder,
               look.name + "_portrait");
    out_.write(special(look), folder, look.name + "_special");
    out_.write(description(look), folder, look.name + "_description");
    props(look, folder);
}

namespace {

/// True when any pixel on the picture's border is painted: the drawing is cut off there and
/// the rig's picture size needs to grow.
bool touchesEdge(const Canvas& c) {
    // Cairo may still hold pending drawing, so the surface is flushed before its memory is read
    // directly.
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    auto alpha = [&](int x, int y) {
        // The stride counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels. The shift then leaves the alpha in the top byte, as in cairo's ARGB32
        // layout.
        return reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24;
    };
    for (int x = 0; x < c.width(); ++x) {
        // An alpha of 8 out of 255, about 3 percent, is tolerated so that a faint antialiased
        // fringe does not count as a cut.
        if (alpha(x, 0) > 8 || alpha(x, c.height() - 1) > 8) {
            return true;
        }
    }
    for (int y = 0; y < c.height(); ++y) {
        if (alpha(0, y) > 8 || alpha(c.width() - 1, y) > 8) {
            return true;
        }
    }
    return false;
}

} // namespace

// Paints each rig picture on its own canvas and returns them keyed by picture suffix, the key by
// which preview looks them up again.
std::map<std::string, Canvas> FighterGenerator::parts(const FighterLook& look) const {
    const Ink ink = data_.fighterInk();
    const FighterPainter painter(look, ink, data_.rig);
    const double ppu = data_.rig.pixelsPerUnit();
    std::map<std::string, Canvas> out;
    for (const RigPart* p : data_.rig.pictures()) {
        Canvas c(p->width, p->height);
        // The pivot is given in pixels, so it must be applied before the scale to world units.
        // With a pivot of (40, 30) and 100 pixels per unit, the world point (0.5, 0.2) lands on
        // pixel (90, 50).
        cairo_translate(c.cr(), p->pivotX, p->pivotY);
        cairo_scale(c.cr(), ppu, ppu);
        painter.paintPart(c.cr(), p->picture);
        // A cut-off part only causes a warning; its canvas is still returned and written.
        if (touchesEdge(c)) {
            std::fprintf(stderr, "bb_artgen: warning: %s_%s is cut off at its picture's edge\n",
                         look.name.c_str(), p->picture.c_str());
        }
        out.emplace(p->picture, std::move(c));
    }
    return out;
}

Canvas FighterGenerator::preview(const std::map<std::string, Canvas>& pictures) const {
    // Assembled from the part pictures exactly as the game will place them, so a wrong pivot
    // or joint shows here first.
    const auto& cfg = data_.style.at("preview");
    Canvas c(cfg.at("size").at(0).get<int>(), cfg.at("size").at(1).get<int>());
    cairo_t* cr = c.cr();
    const double ppu = data_.rig.pixelsPerUnit();
    // The origin becomes the ground point of the figure, a fraction of the width across and a
    // fixed number of pixels above the bottom. The context stays in pixels, because the part
    // canvases are already at the rig's scale; only the part positions are multiplied by ppu.
    cairo_translate(cr, c.width() * cfg.at("originX").get<double>(),
                    c.height() - cfg.at("groundMargin").get<double>());
    // The ground shadow comes first so that the feet cover it.
    shapes::ellipse(cr, 0, 0, 0.75 * ppu, 0.1 * ppu);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    for (const PlacedPart& p : data_.rig.placeIdle()) {
        const Canvas& pic = pictures.at(p.part->picture);
        cairo_save(cr);
        enterPlacedPart(cr, p, ppu);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pic.surface());
        cairo_matrix_t m;
        // A pattern matrix maps from drawing space to picture space, hence the positive offset:
        // the origin samples the picture at its pivot, which puts the pivot on the joint.
        cairo_matrix_init_translate(&m, p.part->pivotX, p.part->pivotY);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        if (p.part->back) {
            // The picture itself serves as the mask, so the tint darkens its painted pixels and
            // leaves the clear ones clear.
            tintThrough(cr, pattern, data_.rig.backTint());
        }
        cairo_pattern_destroy(pattern);
        cairo_restore(cr);
    }
    return c;
}

Canvas FighterGenerator::portrait(const FighterLook& look, int size) const {
    const auto& cfg = data_.style.at("portrait");
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    // Line weights are tuned for a 256 pixel portrait and scale with it: the 300 pixel one on the
    // card uses a factor of about 1.17.
    const Ink ink = data_.pictureInk(size / 256.0);
    const double r = size * 0.12;
    // Cairo strokes are centred on their path, so the frame is inset by one ink width to leave
    // room for the outer half of its outline.
    const double m = ink.width();
    shapes::roundedRect(cr, m, m, size - 2 * m, size - 2 * m, r);
    cairo_pattern_t* bg = cairo_pattern_create_radial(size * 0.42, size * 0.38, size * 0.05,
                                                      size * 0.5, size * 0.5, size * 0.75);
    const Colour inner = look.partyLight.lighter(0.35);
    const Colour outer = look.partyMain;
    cairo_pattern_add_color_stop_rgb(bg, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(bg, 1, outer.r, outer.g, outer.b);
    cairo_set_source(cr, bg);
    // The path is preserved because the clip below reuses it to keep the rays and the figure
    // inside the frame.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    cairo_save(cr);
    cairo_clip(cr);
    // Soft rays behind the head.
    for (int i = 0; i < 12; ++i) {
        // Rays start every 30 degrees and are 15 wide, so rays and gaps are equal: i = 1 covers 30
        // to 45 degrees. Their radius of a full picture size reaches past the farthest corner, and
        // the clip trims them.
        const double a0 = i * M_PI / 6.0;
        cairo_move_to(cr, size * 0.5, size * 0.45);
        cairo_arc(cr, size * 0.5, size * 0.45, size, a0, a0 + M_PI / 12.0);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.1);
    cairo_fill(cr);
    const double top = cfg.at("top").get<double>();
    const double bottom = cfg.at("bottom").get<double>();
    // The world heights top and bottom are mapped to the picture's upper and lower edges, so top
    // must be the larger. With top 4, bottom 2 and size 256 the scale is 128: height 4 is drawn at
    // 512 - 512 = 0 and height 2 at 512 - 256 = 256.
    const double scale = size / (top - bottom);
    cairo_translate(cr, size * 0.5 - cfg.at("centreX").get<double>() * scale, top * scale);
    cairo_scale(cr, scale, scale);
    // Arms hang loose so the fists stay out of the face.
    std::map<std::string, double> pose = {{"upperarm_front", 8}, {"upperarm_back", -8}};
    std::vector<PlacedPart> placed;
    for (const PlacedPart& p : data_.rig.place(pose, 0.0, data_.rig.part("torso").jointY)) {
        const std::string& n = p.part->picture;
        // These are picture suffixes, not the part names used in the pose, so one test covers both
        // upper arms. Copying in the order given keeps the rig's overlap.
        if (n == "torso" || n == "head" || n == "upperarm") {
            placed.push_back(p);
        }
    }
    const Ink fighterInk = data_.fighterInk().scaled(1.15);
    FighterPainter(look, fighterInk, data_.rig).paintFigure(cr, placed);
    // Restoring drops both the clip and the world scale, so the frame is stroked in pixels and
    // lies over the figure where it is cut off.
    cairo_restore(cr);
    shapes::roundedRect(cr, m, m, size - 2 * m, size - 2 * m, r);
    ink.stroke(cr, 1.4);
    return c;
}

Canvas FighterGenerator::special(const FighterLook& look) const {
    const auto& cfg = data_.style.at("special");
    const int size = cfg.at("size").get<int>();
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double r = size * cfg.at("discRadius").get<double>();
    const Ink ink = data_.pictureInk(size / 192.0);
    shapes::ellipse(cr, size / 2.0, size / 2.0, r, r);
    cairo_pattern_t* bg =
        cairo_pattern_create_radial(size * 0.45, size * 0.4, r * 0.1, size * 0.5, size * 0.5, r);
    const Colour inner = look.partyLight.lighter(0.6);
    const Colour outer = look.partyLight;
    cairo_pattern_add_color_stop_rgb(bg, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(bg, 1, outer.r, outer.g, outer.b);
    cairo_set_source(cr, bg);
    cairo_fill(cr);
    cairo_pattern_destroy(bg);
    // The prop is clipped to the disc, and the outline is stroked after the restore so that it
    // stays whole and covers the prop's cut edge.
    cairo_save(cr);
    shapes::ellipse(cr, size / 2.0, size / 2.0, r, r);
    cairo_clip(cr);
    cairo_translate(cr, size / 2.0, size / 2.0);
    if (look.heldWeapon) {
        // With y pointing down a negative angle turns counter-clockwise, tilting the weapon by 45
        // degrees.
        cairo_rotate(cr, -M_PI / 4.0);
        HeldPropPainter(look, data_.palette).paintIcon(cr, r * 1.85, data_.palette.outline());
    } else {
        // The thrown prop is drawn in its own units, each 1.45 disc radii long: a radius of 80
        // pixels gives 116 pixels per unit.
        cairo_scale(cr, r * 1.45, r * 1.45);
        ThrownPropPainter(look, data_.palette).paint(cr);
    }
    cairo_restore(cr);
    shapes::ellipse(cr, size / 2.0, size / 2.0, r, r);
    ink.stroke(cr, 0.8);
    return c;
}

// Lays out the card from top to bottom: stars, portrait, name, party pill, motto. Horizontal
// centring follows the configured width, but the vertical positions are fixed pixels, so the
// configured height must leave room below the last motto baseline at 614.
Canvas FighterGenerator::description(const FighterLook& look) const {
    const auto& cfg = data_.style.at("description");
    const int w = cfg.at("size").at(0).get<int>();
    const int h = cfg.at("size").at(1).get<int>();
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Ink ink = data_.pictureInk(1.0);
    const double m = 8.0;
    shapes::roundedRect(cr, m, m, w - 2 * m, h - 2 * m, 36);
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, h);
    const Colour top = look.partyMain;
    const Colour bottom = look.partyDark.darker(0.3);
    cairo_pattern_add_color_stop_rgb(bg, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(bg, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, bg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    ink.stroke(cr, 1.2);
    // Stars along the top edge: the party banner.
    for (int i = 0; i < 7; ++i) {
        // The star centres run from x = 60 to 60 + 6 * 65.3 = 451.8 whatever the card width, so a
        // change of width needs a new spacing.
        shapes::star(cr, 60.0 + i * 65.3, 40, 14, 6, 5);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    const int ps = 300;
    // Rendering the portrait at its final size avoids resampling; it is pasted pixel for pixel.
    Canvas pic = portrait(look, ps);
    cairo_set_source_surface(cr, pic.surface(), (w - ps) / 2.0, 62);
    cairo_paint(cr);
    const Colour white{1, 1, 1, 1};
    const Colour pale = look.partyLight.lighter(0.55);
    ink.text(cr, look.name, 72, w / 2.0, 440, white, pale, w - 60.0, 1.3);
    shapes::roundedRect(cr, w / 2.0 - 130, 462, 260, 50, 25);
    ink.flat(cr, look.partyDark);
    ink.text(cr, look.party, 30, w / 2.0, 498, white, white, 230.0, 0.8);
    // The motto in two lines at the space nearest its middle: at 40 picture pixels it reads at
    // least 18 screen pixels on the smallest card the selection screens show (376 canvas
    // units wide), where one shrunken line came out about 10 pixels tall.
    const std::string quoted = "\xe2\x80\x9c" + look.motto + "\xe2\x80\x9d";
    std::size_t split = std::string::npos;
    // Tries each space and keeps the one closest to the middle byte; on a tie the earlier one
    // stays. For the motto "Go big now" the quoted text is 16 bytes, since each curly quote takes
    // three. Its spaces are at 5 and 9, which are 3 and 1 away from 8, so the second line is "now"
    // and its closing quote.
    for (std::size_t i = quoted.find(' '); i != std::string::npos; i = quoted.find(' ', i + 1)) {
        const auto distance = [&](std::size_t at) {
            // The positions are unsigned, so the smaller is always subtracted from the larger to
            // avoid wrapping round.
            return at > quoted.size() / 2 ? at - quoted.size() / 2 : quoted.size() / 2 - at;
        };
        if (split == std::string::npos || distance(i) < distance(split)) {
            split = i;
        }
    }
    // A motto of one word cannot be split and goes on a single baseline about midway between the
    // two used otherwise.
    if (split == std::string::npos) {
        ink.text(cr, quoted, 40, w / 2.0, 590, white, pale, w - 56.0, 0.7);
    } else {
        ink.text(cr, quoted.substr(0, split), 40, w / 2.0, 568, white, pale, w - 56.0, 0.7);
        ink.text(cr, quoted.substr(split + 1), 40, w / 2.0, 614, white, pale, w - 56.0, 0.7);
    }
    return c;
}

// Writes either the held weapon or the thrown projectile, never both. The held weapon uses the
// rig's mount size, pivot and scale, so it matches the part pictures.
void FighterGenerator::props(const FighterLook& look, const std::string& folder) {
    if (look.heldWeapon) {
        const HeldWeaponMount& h = data_.rig.held();
        Canvas c(h.width, h.height);
        cairo_translate(c.cr(), h.pivotX, h.pivotY);
        cairo_scale(c.cr(), data_.rig.pixelsPerUnit(), data_.rig.pixelsPerUnit());
        HeldPropPainter(look, data_.palette).paint(c.cr(), data_.fighterInk());
        out_.write(c, folder, look.name + "_held");
        // The reversed picture is optional: without the key in the special data only the plain one
        // is written.
        if (look.special.value("mirroredCopy", false)) {
            out_.write(c.mirrored(), folder, look.name + "_held_reverse");
        }
        return;
    }
    const int size = data_.style.at("projectile").at("size").get<int>();
    Canvas c(size, size);
    cairo_translate(c.cr(), size / 2.0, size / 2.0);
    // One prop unit fills 92 percent of the picture, which leaves a 4 percent margin on each side
    // of a centred prop one unit wide.
    cairo_scale(c.cr(), size * 0.92, size * 0.92);
    ThrownPropPainter(look, data_.palette).paint(c.cr());
    out_.write(c, folder, look.name + "Wep");
}

} // namespace artgen
