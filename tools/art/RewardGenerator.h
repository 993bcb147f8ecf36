// Writes the end-of-fight banners (result_win, result_lose) and the campaign trophies
// (complete_<Party>).
#pragma once

#include "tools/art/ArtData.h"
#include "tools/art/PictureWriter.h"

#include <string>

namespace artgen {

class RewardGenerator {
  public:
    RewardGenerator(const ArtData& data, PictureWriter& out);

    /// Writes the banners and one trophy per party into screens/.
    void generate();

  private:
    void banner(const nlohmann::json& def);
    void trophy(const std::string& party);

    const ArtData& data_;
    PictureWriter& out_;
};

} // namespace artgen
