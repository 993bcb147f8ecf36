// Writes the arena backgrounds arena_00 ... arena_NN in the order of arenas.json.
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
    /// Paints the arena at `index` of arenas.json at the given size (screens reuse arenas).
    Canvas paint(size_t index, int width, int height) const;

  private:
    const ArtData& data_;
    PictureWriter& out_;
};

} // namespace artgen
