#include "tools/art/ArtData.h"

#include <fstream>
#include <stdexcept>

namespace artgen {

namespace fs = std::filesystem;

nlohmann::json ArtData::read(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot open " + file.string());
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

ArtData::ArtData(const fs::path& root)
    : style(read(root / "art/style.json")), ui(read(root / "art/ui.json")),
      arenas(read(root / "art/arenas.json")), screens(read(root / "art/screens.json")),
      palette(read(root / "art/palette.json")), rig(read(root / "art/rig.json")),
      fighters(loadFighterLooks(read(root / "data/roster.json"), read(root / "art/fighters.json"),
                                palette)) {}

Ink ArtData::fighterInk() const {
    const auto& i = style.at("fighterInk");
    return Ink(palette.outline(), i.at("outline").get<double>(), i.at("light").get<double>(),
               i.at("dark").get<double>());
}

Ink ArtData::pictureInk(double factor) const {
    const auto& i = style.at("pictureInk");
    return Ink(palette.outline(), i.at("outline").get<double>() * factor,
               i.at("light").get<double>(), i.at("dark").get<double>());
}

const FighterLook& ArtData::fighter(const std::string& name) const {
    for (const FighterLook& f : fighters) {
        if (f.name == name) {
            return f;
        }
    }
    throw std::runtime_error("no fighter named " + name);
}

} // namespace artgen
