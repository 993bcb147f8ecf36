/*
 * Maps the layer type names used in the arena data to their painter functions. Adding a layer
 * takes a declaration in the header, a definition and an entry here; without the entry the name is
 * unknown and the lookup yields nullptr.
 */
#include "tools/art/ArenaLayers.h"

#include <map>

namespace artgen {

// The match is exact and case-sensitive, so "backWall" is found and "backwall" is not. The caller
// has to test the result before calling through it.
ArenaLayerFn findArenaLayer(const std::string& type) {
    // Built once, on the first call, and shared by later ones.
    static const std::map<std::string, ArenaLayerFn> table = {
        {"sky", layers::sky},
        {"sun", layers::sun},
        {"moon", layers::moon},
        {"stars", layers::stars},
        {"clouds", layers::clouds},
        {"snow", layers::snow},
        {"balloons", layers::balloons},
        {"confetti", layers::confetti},
        {"spotlights", layers::spotlights},
        {"vignette", layers::vignette},
        {"skyline", layers::skyline},
        {"dome", layers::dome},
        {"columns", layers::columns},
        {"steps", layers::steps},
        {"bridge", layers::bridge},
        {"lamps", layers::lamps},
        {"water", layers::water},
        {"boats", layers::boats},
        {"cranes", layers::cranes},
        {"backWall", layers::backWall},
        {"windows", layers::windows},
        {"curtains", layers::curtains},
        {"podium", layers::podium},
        {"crowd", layers::crowd},
        {"bunting", layers::bunting},
        {"banners", layers::banners},
        {"screens", layers::screens},
        {"shelves", layers::shelves},
        {"stands", layers::stands},
        {"hills", layers::hills},
        {"trees", layers::trees},
        {"mesas", layers::mesas},
        {"cactus", layers::cactus},
        {"ferris", layers::ferris},
        {"tents", layers::tents},
        {"bus", layers::bus},
        {"train", layers::train},
        {"canopy", layers::canopy},
        {"floor", layers::floor},
    };
    auto it = table.find(type);
    return it == table.end() ? nullptr : it->second;
}

} // namespace artgen
