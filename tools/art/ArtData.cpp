/*
 * Loads the art and game JSON files under one root during construction, so a missing or malformed
 * file ends it with an exception. Arenas are joined from two files by picture name, and fighter
 * looks are built from two files plus the palette. The ink getters and the fighter lookup then
 * work from these members without going back to disk.
 */
#include "tools/art/ArtData.h"

#include <fstream>
#include <stdexcept>

namespace artgen {

namespace fs = std::filesystem;

namespace {

/// The arenas in background-number order, each with its name, its picture's name and its
/// layers: the list is the game's (data/arenas.json), the layers are the art's, by picture.
nlohmann::json joinArenas(const nlohmann::json& list, const nlohmann::json& recipes) {
    const nlohmann::json& layers = recipes.at("layers");
    nlohmann::json arenas = nlohmann::json::array();
    for (const auto& arena : list.at("arenas")) {
        const std::string picture = arena.at("picture").get<std::string>();
        if (!layers.contains(picture)) {
            throw std::runtime_error("art/arenas.json: no layers for '" + picture +
                                     "', which data/arenas.json lists");
        }
        arenas.push_back(
            {{"name", arena.at("name")}, {"picture", picture}, {"layers", layers.at(picture)}});
    }
    // Each listed arena found its layers above, so with distinct pictures a differing count means
    // spare entries: 5 arenas against 6 sets of layers throws.
    if (layers.size() != arenas.size()) {
        throw std::runtime_error("art/arenas.json: layers for arenas that data/arenas.json does "
                                 "not list");
    }
    return arenas;
}

} // namespace

nlohmann::json ArtData::read(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot open " + file.string());
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        // The parser's message does not name the file, so the path goes in front.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// Members initialise in the order the struct declares them, whatever the order here. palette must
// stay declared before fighters, whose loader takes it.
ArtData::ArtData(const fs::path& root)
    : style(read(root / "art/style.json")), ui(read(root / "art/ui.json")),
      arenas(joinArenas(read(root / "data/arenas.json"), read(root / "art/arenas.json"))),
      screens(read(root / "art/screens.json")), palette(read(root / "art/palette.json")),
      rig(read(root / "art/rig.json")),
      fighters(loadFighterLooks(read(root / "data/roster.json"), read(root / "art/fighters.json"),
                                palette)) {}

Ink ArtData::fighterInk() const {
    const auto& i = style.at("fighterInk");
    return Ink(palette.outline(), i.at("outline").get<double>(), i.at("light").get<double>(),
               i.at("dark").get<double>());
}

// Only the outline value is multiplied by factor, so 3 becomes 6 at factor 2; light and dark pass
// through unchanged.
Ink ArtData::pictureInk(double factor) const {
    const auto& i = style.at("pictureInk");
    return Ink(palette.outline(), i.at("outline").get<double>() * factor,
               i.at("light").get<double>(), i.at("dark").get<double>());
}

// Linear search where the first match wins. The reference points into fighters, so it holds only
// while that vector is left alone.
const FighterLook& ArtData::fighter(const std::string& name) const {
    for (const FighterLook& f : fighters) {
        if (f.name == name) {
            return f;
        }
    }
    throw std::runtime_error("no fighter named " + name);
}

} // namespace artgen
