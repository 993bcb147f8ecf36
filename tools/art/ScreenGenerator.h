#pragma once

#include "tools/art/ArtData.h"
#include "tools/art/PictureWriter.h"

namespace artgen {

class ScreenGenerator {
  public:
    ScreenGenerator(const ArtData& data, PictureWriter& out) : data_(data), out_(out) {}
    void generate() {}

  private:
    const ArtData& data_;
    PictureWriter& out_;
};

} // namespace artgen
