/*
 * Turns the roster and the fighters JSON into FighterLook records. The roster decides which
 * fighters are loaded and in what order, and supplies name, party and the held weapon flag; the
 * entry of the same name supplies the appearance. Colour words are resolved against the fighter's
 * party while reading, except those inside the special prop, which stay as JSON. An error while a
 * look is being read is thrown again with the fighter's name in front.
 */
#include "tools/art/FighterLook.h"

#include <stdexcept>

namespace artgen {

namespace {

// Combines a roster entry r with its appearance entry f. Keys read with at() are required and
// throw when absent; those read with value() fall back to the default given, but still throw if
// present with the wrong type.
FighterLook readLook(const nlohmann::json& r, const nlohmann::json& f, const Palette& pal) {
    FighterLook l;
    l.name = r.at("name").get<std::string>();
    l.party = r.at("party").get<std::string>();
    l.heldWeapon = r.value("heldWeapon", false);
    l.motto = f.at("motto").get<std::string>();
    // The colour lambda below reads the party through this reference, so l.party must be set
    // before the first colour is resolved.
    const std::string& party = l.party;
    auto colour = [&](const nlohmann::json& node, const char* key, const char* fallback) {
        return pal.get(node, key, fallback, party);
    };

    const auto& build = f.at("build");
    l.shoulders = build.value("shoulders", 1.0);
    l.limbs = build.value("limbs", 1.0);
    l.belly = build.value("belly", 0.0);
    l.headWidth = build.at("head").at(0).get<double>();
    l.headHeight = build.at("head").at(1).get<double>();

    l.skin = pal.resolve(f.at("skin").get<std::string>(), party);
    const PartyColours& pc = pal.party(party);
    l.partyMain = pc.main;
    l.partyDark = pc.dark;
    l.partyLight = pc.light;

    const auto& face = f.at("face");
    l.eyes = colour(face, "eyes", "eyeBrown");
    l.lipColour = colour(face, "lipColour", "lips");
    l.brows = face.value("brows", "thin");
    l.mouth = face.value("mouth", "smile");
    l.nose = face.value("nose", "button");
    l.jaw = face.value("jaw", "round");
    l.lashes = face.value("lashes", false);
    l.lips = face.value("lips", false);
    l.blush = face.value("blush", false);
    l.stubble = face.value("stubble", false);

    const auto& hair = f.at("hair");
    l.hairStyle = hair.at("style").get<std::string>();
    l.hair = colour(hair, "colour", "hairBrown");

    const auto& o = f.at("outfit");
    l.top = colour(o, "top", "party");
    l.shirt = colour(o, "shirt", "white");
    l.vest = colour(o, "vestColour", "party");
    l.front = o.value("front", "lapels");
    l.collar = o.value("collar", "shirt");
    l.neckwear = o.value("neckwear", "none");
    l.neckwearColour = colour(o, "neckwearColour", "party");
    l.pattern = o.value("pattern", "none");
    l.patternColour = colour(o, "patternColour", "black");
    l.hem = o.value("hem", 0.15);
    l.sleeves = o.value("sleeves", "long");
    l.cuffs = colour(o, "cuffs", "white");
    l.bottom = o.value("bottom", "trousers");
    l.bottomColour = colour(o, "bottomColour", "navy");
    // Legs default to the fighter's own skin word, so a skirt without a tights colour shows bare
    // legs. The temporary string behind c_str() lives until the call returns.
    l.legs = colour(o, "legs", f.at("skin").get<std::string>().c_str());
    l.shoes = o.value("shoes", "dress");
    l.shoeColour = colour(o, "shoeColour", "black");
    // The mere presence of the key turns the belt on, and the same key names its colour. The
    // colour is filled in even without a belt, so hasBelt must be tested before using it;
    // suspenders work the same way.
    l.hasBelt = o.contains("belt");
    l.belt = colour(o, "belt", "black");
    l.hasSuspenders = o.contains("suspenders");
    l.suspenders = colour(o, "suspenders", "party");

    l.gloves = f.value("hands", "bare") == "gloves";
    l.glove = colour(f, "gloveColour", "party");

    const auto& acc = f.at("accessory");
    l.accessory = acc.at("kind").get<std::string>();
    l.accessoryColour = colour(acc, "colour", "party");
    l.accessoryColour2 = colour(acc, "colour2", "party");

    // The special block is copied whole, so the look does not depend on the parsed document
    // staying alive.
    l.special = f.at("special");
    l.specialKind = l.special.at("kind").get<std::string>();
    return l;
}

} // namespace

std::vector<FighterLook> loadFighterLooks(const nlohmann::json& roster,
                                          const nlohmann::json& fighters, const Palette& palette) {
    std::vector<FighterLook> out;
    for (const auto& r : roster.at("fighters")) {
        const std::string name = r.at("name").get<std::string>();
        const nlohmann::json* look = nullptr;
        // The scan runs to the end without stopping at a match, so if two entries share a name the
        // later one is used. The pointer refers into the caller's JSON and is only used within
        // this iteration.
        for (const auto& f : fighters.at("fighters")) {
            if (f.at("name").get<std::string>() == name) {
                look = &f;
            }
        }
        if (look == nullptr) {
            throw std::runtime_error("fighters.json has no look for roster fighter " + name);
        }
        // JSON errors may name a key but not whose it is, so the fighter's name is added here.
        try {
            out.push_back(readLook(r, *look, palette));
        } catch (const std::exception& e) {
            throw std::runtime_error("fighters.json, " + name + ": " + e.what());
        }
    }
    return out;
}

} // namespace artgen
