// Writes the full-screen pictures: title logo, menu background, intro pictures, the campaign
// story screens and the tutorial overlays.
#pragma once

#include "tools/art/ArtData.h"
#include "tools/art/Canvas.h"
#include "tools/art/PictureWriter.h"

#include <string>

namespace artgen {

class ScreenGenerator {
  public:
    ScreenGenerator(const ArtData& data, PictureWriter& out);

    /// Writes every picture of screens.json into screens/ (results and trophies through
    /// RewardGenerator).
    void generate();

  private:
    void title();
    void menu();
    void intro();
    void campaign();
    void tutorial();
    /// A backdrop as wide as the widest screen the game fills (21:9), the arena stretched to
    /// it; `left` is where the 16:9 middle begins, for the picture's own figures and words.
    Canvas wideBackdrop(size_t arena, double darken, double& left) const;
    void fighters(cairo_t* cr, const nlohmann::json& names, double groundY, double scale,
                  bool facingEachOther) const;

    const ArtData& data_;
    PictureWriter& out_;
    const nlohmann::json& s_;
    int width_;
    int height_;
};

} // namespace artgen
