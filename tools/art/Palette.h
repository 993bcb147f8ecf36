// Named colours of the art data: the party colours and the shared swatches every picture uses.
#pragma once

#include "tools/art/Colour.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace artgen {

/// The three shades of a party colour.
struct PartyColours {
    Colour main;
    Colour dark;
    Colour light;
};

class Palette {
  public:
    /// Reads palette.json: {"outline": ..., "parties": {name: {main, dark, light}}, "colours":
    /// {...}}.
    explicit Palette(const nlohmann::json& data);

    /// Resolves a colour word of the data files: "#rrggbb[aa]", a swatch name, or "party",
    /// "partyDark", "partyLight" for the colours of `party`. Throws on an unknown word.
    Colour resolve(const std::string& word, const std::string& party = "") const;
    /// Reads `node[key]` as a colour word, or `fallback` when the key is absent.
    Colour get(const nlohmann::json& node, const char* key, const std::string& fallback,
               const std::string& party = "") const;

    const PartyColours& party(const std::string& name) const;
    const Colour& outline() const { return outline_; }

  private:
    Colour outline_;
    std::map<std::string, PartyColours> parties_;
    std::map<std::string, Colour> swatches_;
};

} // namespace artgen
