// Writes the arena backgrounds under their picture names (arena_00, ...) in the order of
// data/arenas.json, each drawn from its layers in art/arenas.json.
#pragma once

#include "tools/art/ArtData.h"
#include "tools/art/Canvas.h"
#include "tools/art/PictureWriter.h"

namespace artgen {

class ArenaGenerator {
  public:
    ArenaGenerator(const ArtData& data, PictureWriter& out);

    /// Writes every arena into arenas/.
    void generate();
    /// Paints the arena at `index` of data/arenas.json at the given size (screens reuse arenas).
    Canvas paint(size_t index, int width, int height) const;

  private:
    const ArtData& data_;
    PictureWriter& out_;
};

} // namespace artgen
