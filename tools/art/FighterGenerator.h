// Writes every picture of one fighter: the eight rig parts, the assembled preview, the
// portrait, the special-attack icon, the description card and the fighter's prop.
#pragma once

#include "tools/art/ArtData.h"
#include "tools/art/Canvas.h"
#include "tools/art/PictureWriter.h"

#include <map>
#include <string>

namespace artgen {

class FighterGenerator {
  public:
    FighterGenerator(const ArtData& data, PictureWriter& out);

    /// Writes all pictures of `look` into fighters/<Name>/.
    void generate(const FighterLook& look);

    /// The head-and-shoulders portrait, also used on the description card.
    Canvas portrait(const FighterLook& look, int size) const;

  private:
    std::map<std::string, Canvas> parts(const FighterLook& look) const;
    Canvas preview(const std::map<std::string, Canvas>& parts) const;
    Canvas special(const FighterLook& look) const;
    Canvas description(const FighterLook& look) const;
    void props(const FighterLook& look, const std::string& folder);

    const ArtData& data_;
    PictureWriter& out_;
};

} // namespace artgen
