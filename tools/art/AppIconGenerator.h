// Draws the game's desktop icon in every size a desktop asks for, straight from the vector
// drawing rather than scaled from one picture, so even the 16-pixel icon stays crisp.
#pragma once

#include "tools/art/ArtData.h"
#include "tools/art/Ink.h"

#include <filesystem>

namespace artgen {

class AppIconGenerator {
  public:
    explicit AppIconGenerator(const ArtData& data);

    /// Writes <folder>/<N>x<N>/apps/<name>.png for every size listed under "appIcon" in
    /// ui.json (the layout of a hicolor icon theme), and <folder>/maskable/<name>-<N>.png for
    /// every one under "maskableSizes" (the page's icon for launchers that cut icons to a
    /// shape of their own). Returns the number of pictures written.
    int generate(const std::filesystem::path& folder) const;

  private:
    void draw(cairo_t* cr, int size) const;
    void drawMaskable(cairo_t* cr, int size) const;
    /// The gold burst of `outer` radius around (centre, centre) and the fist on it.
    void drawBurst(cairo_t* cr, const Ink& ink, double centre, double outer, int size) const;

    const ArtData& data_;
    const nlohmann::json& def_;
};

} // namespace artgen
