// Writes the hit effects shown where a blow lands: weapon, punch and kick bursts and the
// shield flash of a block.
#pragma once

#include "tools/art/ArtData.h"
#include "tools/art/PictureWriter.h"

namespace artgen {

class EffectGenerator {
  public:
    EffectGenerator(const ArtData& data, PictureWriter& out);

    /// Writes every effect named in ui.json "effects" into effects/.
    void generate();

  private:
    Canvas burst(const nlohmann::json& e, int size) const;
    Canvas shield(const nlohmann::json& e, int size) const;

    const ArtData& data_;
    PictureWriter& out_;
};

} // namespace artgen
