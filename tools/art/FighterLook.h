// One fighter's appearance, read from fighters.json with every colour already resolved.
#pragma once

#include "tools/art/Colour.h"
#include "tools/art/Palette.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace artgen {

struct FighterLook {
    std::string name;
    std::string party;
    std::string motto;
    bool heldWeapon = false;

    // Build: widths relative to the standard figure; the rig's joints never change.
    double shoulders = 1.0;
    double limbs = 1.0;
    double belly = 0.0;
    double headWidth = 1.0;
    double headHeight = 1.0;

    Colour skin;
    Colour partyMain;
    Colour partyDark;
    Colour partyLight;

    // Face
    Colour eyes;
    Colour lipColour;
    std::string brows;
    std::string mouth;
    std::string nose;
    std::string jaw;
    bool lashes = false;
    bool lips = false;
    bool blush = false;
    bool stubble = false;

    // Hair
    std::string hairStyle;
    Colour hair;

    // Outfit
    Colour top;
    Colour shirt;
    Colour vest;
    std::string front;
    std::string collar;
    std::string neckwear;
    Colour neckwearColour;
    std::string pattern;
    Colour patternColour;
    double hem = 0.15;
    std::string sleeves;
    Colour cuffs;
    std::string bottom;
    Colour bottomColour;
    Colour legs;
    std::string shoes;
    Colour shoeColour;
    bool hasBelt = false;
    Colour belt;
    bool hasSuspenders = false;
    Colour suspenders;

    bool gloves = false;
    Colour glove;

    std::string accessory;
    Colour accessoryColour;
    Colour accessoryColour2;

    /// The special-attack prop: its kind and its raw colour words (resolved by the painter).
    std::string specialKind;
    nlohmann::json special;

    /// True for a skirt: the legs show tights instead of trousers.
    bool skirt() const { return bottom == "skirt"; }
    /// The colour of the thighs and shins.
    const Colour& legColour() const { return skirt() ? legs : bottomColour; }
};

/// Reads every fighter of the roster in roster order, matching fighters.json entries by name.
/// Throws when a roster fighter has no look or a look names an unknown colour.
std::vector<FighterLook> loadFighterLooks(const nlohmann::json& roster,
                                          const nlohmann::json& fighters, const Palette& palette);

} // namespace artgen
