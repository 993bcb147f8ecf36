// The building blocks of the arena backgrounds. Each layer paints one kind of scenery from its
// parameters in arenas.json; an arena is a list of layers painted back to front. Coordinates
// are pixels of a 1280x720 picture (the painter scales other sizes).
#pragma once

#include "tools/art/Ink.h"
#include "tools/art/Palette.h"

#include <cairo.h>
#include <nlohmann/json.hpp>
#include <string>

namespace artgen {

struct ArenaCanvas {
    cairo_t* cr;
    const Palette& palette;
    const Ink& ink;  ///< outline for the near scenery
    double width;    ///< 1280
    double height;   ///< 720
    double floorTop; ///< y where the fighters' floor band begins

    /// Colour word `p[key]`, or `fallback`.
    Colour colour(const nlohmann::json& p, const char* key, const char* fallback) const {
        return palette.get(p, key, fallback);
    }
    /// The i-th colour of the list `p[key]`, wrapping around.
    Colour pick(const nlohmann::json& p, const char* key, size_t i) const {
        const auto& list = p.at(key);
        return palette.resolve(list.at(i % list.size()).get<std::string>());
    }
};

using ArenaLayerFn = void (*)(const ArenaCanvas&, const nlohmann::json&);

/// The layer painter for a type name, or nullptr.
ArenaLayerFn findArenaLayer(const std::string& type);

namespace layers {
// Sky and air: ArenaSkyLayers.cpp
void sky(const ArenaCanvas& a, const nlohmann::json& p);
void sun(const ArenaCanvas& a, const nlohmann::json& p);
void moon(const ArenaCanvas& a, const nlohmann::json& p);
void stars(const ArenaCanvas& a, const nlohmann::json& p);
void clouds(const ArenaCanvas& a, const nlohmann::json& p);
void snow(const ArenaCanvas& a, const nlohmann::json& p);
void balloons(const ArenaCanvas& a, const nlohmann::json& p);
void confetti(const ArenaCanvas& a, const nlohmann::json& p);
void spotlights(const ArenaCanvas& a, const nlohmann::json& p);
void vignette(const ArenaCanvas& a, const nlohmann::json& p);
// Town and water: ArenaCityLayers.cpp
void skyline(const ArenaCanvas& a, const nlohmann::json& p);
void dome(const ArenaCanvas& a, const nlohmann::json& p);
void columns(const ArenaCanvas& a, const nlohmann::json& p);
void steps(const ArenaCanvas& a, const nlohmann::json& p);
void bridge(const ArenaCanvas& a, const nlohmann::json& p);
void lamps(const ArenaCanvas& a, const nlohmann::json& p);
void water(const ArenaCanvas& a, const nlohmann::json& p);
void boats(const ArenaCanvas& a, const nlohmann::json& p);
void cranes(const ArenaCanvas& a, const nlohmann::json& p);
// Indoor stages: ArenaStageLayers.cpp
void backWall(const ArenaCanvas& a, const nlohmann::json& p);
void windows(const ArenaCanvas& a, const nlohmann::json& p);
void curtains(const ArenaCanvas& a, const nlohmann::json& p);
void podium(const ArenaCanvas& a, const nlohmann::json& p);
void crowd(const ArenaCanvas& a, const nlohmann::json& p);
void bunting(const ArenaCanvas& a, const nlohmann::json& p);
void banners(const ArenaCanvas& a, const nlohmann::json& p);
void screens(const ArenaCanvas& a, const nlohmann::json& p);
void shelves(const ArenaCanvas& a, const nlohmann::json& p);
void stands(const ArenaCanvas& a, const nlohmann::json& p);
// Countryside, vehicles and floors: ArenaOutdoorLayers.cpp
void hills(const ArenaCanvas& a, const nlohmann::json& p);
void trees(const ArenaCanvas& a, const nlohmann::json& p);
void mesas(const ArenaCanvas& a, const nlohmann::json& p);
void cactus(const ArenaCanvas& a, const nlohmann::json& p);
void ferris(const ArenaCanvas& a, const nlohmann::json& p);
void tents(const ArenaCanvas& a, const nlohmann::json& p);
void bus(const ArenaCanvas& a, const nlohmann::json& p);
void train(const ArenaCanvas& a, const nlohmann::json& p);
void canopy(const ArenaCanvas& a, const nlohmann::json& p);
void floor(const ArenaCanvas& a, const nlohmann::json& p);
} // namespace layers

} // namespace artgen
