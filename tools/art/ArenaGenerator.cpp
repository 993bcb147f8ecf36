/*
 * Turns arena records into finished pictures. The batch run paints each arena at the size given by
 * the style and hands the canvas to the picture writer. Painting walks the record's layer list in
 * order, so later layers cover earlier ones, and finds each painter by its type name. A missing
 * field or an unknown type stops the run with an exception, as nothing here catches one and
 * carries on.
 */
#include "tools/art/ArenaGenerator.h"

#include "tools/art/ArenaLayers.h"

#include <stdexcept>

namespace artgen {

namespace {

constexpr double kReferenceWidth = 1280.0;
constexpr double kReferenceHeight = 720.0;

} // namespace

ArenaGenerator::ArenaGenerator(const ArtData& data, PictureWriter& out) : data_(data), out_(out) {}

void ArenaGenerator::generate() {
    const auto& size = data_.style.at("screen").at("size");
    for (size_t i = 0; i < data_.arenas.size(); ++i) {
        out_.write(paint(i, size.at(0).get<int>(), size.at(1).get<int>()), "arenas",
                   data_.arenas.at(i).at("picture").get<std::string>());
    }
}

Canvas ArenaGenerator::paint(size_t index, int width, int height) const {
    const auto& arena = data_.arenas.at(index);
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    // Arena data is written for 1280x720; other sizes scale the whole layout.
    cairo_scale(cr, width / kReferenceWidth, height / kReferenceHeight);
    const Ink ink = data_.pictureInk(0.8);
    const double floorFraction = data_.style.at("screen").at("floorFraction").get<double>();
    // Holds references to the local ink and the palette, so it must not outlive this call. A
    // floorFraction of 0.25 puts floorTop at 720 * 0.75 = 540.
    const ArenaCanvas canvas{cr,
                             data_.palette,
                             ink,
                             kReferenceWidth,
                             kReferenceHeight,
                             kReferenceHeight * (1.0 - floorFraction)};
    const std::string name = arena.at("name").get<std::string>();
    for (const auto& layer : arena.at("layers")) {
        const std::string type = layer.at("type").get<std::string>();
        ArenaLayerFn fn = findArenaLayer(type);
        if (fn == nullptr) {
            throw std::runtime_error("arenas.json, " + name + ": unknown layer type '" + type +
                                     "'");
        }
        // Keeps one layer's transform, clip and source from reaching the next. Cairo does not save
        // the current path, so a layer has to use up its own.
        cairo_save(cr);
        try {
            fn(canvas, layer);
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error("arenas.json, " + name + ", layer " + type + ": " + e.what());
        }
        cairo_restore(cr);
    }
    return c;
}

} // namespace artgen
