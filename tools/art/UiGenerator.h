// Writes the on-screen controls and menu pieces: joystick, round buttons, bars, panels,
// wide buttons, switches, party emblems, campaign-map marks and menu icons.
#pragma once

#include "tools/art/ArtData.h"
#include "tools/art/PictureWriter.h"

#include <string>

namespace artgen {

class UiGenerator {
  public:
    UiGenerator(const ArtData& data, PictureWriter& out);

    /// Writes every picture listed in ui.json into ui/.
    void generate();

  private:
    Colour colour(const nlohmann::json& node, const char* key, const char* fallback) const;
    void joystick();
    void roundButtons();
    void specialRing();
    void icons();
    void bars();
    void panel();
    void wideButtons();
    void switches();
    /// The key cap and the pad button the prompts show for the device in hand.
    void glyphs();
    /// The party's emblem, with its name on the ribbon or (a badge) without.
    void partyEmblem(const std::string& party, bool titled);
    void ladder();

    const ArtData& data_;
    PictureWriter& out_;
    const nlohmann::json& ui_;
};

} // namespace artgen
