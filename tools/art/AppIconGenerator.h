// Draws the game's desktop icon in every size a desktop asks for, straight from the vector
// drawing rather than scaled from one picture, so even the 16-pixel icon stays crisp.
#pragma once

#include "tools/art/ArtData.h"

#include <filesystem>

namespace artgen {

class AppIconGenerator {
  public:
    explicit AppIconGenerator(const ArtData& data);

    /// Writes <folder>/<N>x<N>/apps/<name>.png for every size listed under "appIcon" in
    /// ui.json (the layout of a hicolor icon theme). Returns the number of pictures written.
    int generate(const std::filesystem::path& folder) const;

  private:
    void draw(cairo_t* cr, int size) const;

    const ArtData& data_;
    const nlohmann::json& def_;
};

} // namespace artgen
