/*
 * Loads the named colours once and afterwards turns colour words into colours. get() picks the
 * word from a JSON node or the fallback, and resolve() does the lookup.
 */
#include "tools/art/Palette.h"

#include <stdexcept>

namespace artgen {

Palette::Palette(const nlohmann::json& data) {
    outline_ = Colour::fromHex(data.at("outline").get<std::string>());
    // Swatches come before parties because party shades are resolved through them. A swatch value
    // goes straight to fromHex, so it cannot name another swatch.
    for (const auto& [name, value] : data.at("colours").items()) {
        swatches_[name] = Colour::fromHex(value.get<std::string>());
    }
    for (const auto& [name, value] : data.at("parties").items()) {
        parties_[name] = {resolve(value.at("main").get<std::string>()),
                          resolve(value.at("dark").get<std::string>()),
                          resolve(value.at("light").get<std::string>())};
    }
}

// The order of the tests sets precedence: hex, party words, party names, "outline", then swatches.
// A swatch that shares an earlier word is never reached.
Colour Palette::resolve(const std::string& word, const std::string& party) const {
    if (!word.empty() && word[0] == '#') {
        return Colour::fromHex(word);
    }
    if (word == "party" || word == "partyDark" || word == "partyLight") {
        // Without a party name the lookup of the empty default throws, unless a party has that
        // name. The parameter hides the method, hence this->.
        const PartyColours& p = this->party(party);
        return word == "party" ? p.main : (word == "partyDark" ? p.dark : p.light);
    }
    // A party's own name picks its colour anywhere: "Republican", "DemocraticDark", ...
    for (const auto& [name, colours] : parties_) {
        if (word == name) {
            return colours.main;
        }
        if (word == name + "Dark") {
            return colours.dark;
        }
        if (word == name + "Light") {
            return colours.light;
        }
    }
    if (word == "outline") {
        return outline_;
    }
    auto it = swatches_.find(word);
    if (it == swatches_.end()) {
        throw std::runtime_error("unknown colour name '" + word + "'");
    }
    return it->second;
}

Colour Palette::get(const nlohmann::json& node, const char* key, const std::string& fallback,
                    const std::string& party) const {
    // A key that is present but not a string throws; the fallback covers only a missing key or a
    // node that is not an object.
    if (node.is_object() && node.contains(key)) {
        return resolve(node.at(key).get<std::string>(), party);
    }
    return resolve(fallback, party);
}

const PartyColours& Palette::party(const std::string& name) const {
    auto it = parties_.find(name);
    if (it == parties_.end()) {
        throw std::runtime_error("unknown party '" + name + "'");
    }
    return it->second;
}

} // namespace artgen
