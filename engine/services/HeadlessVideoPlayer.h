// Video playback for headless runs: checks that the file can be opened, records it and returns
// at once, so a headless run never waits for a film.
#pragma once

#include "engine/services/VideoPlayer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class HeadlessVideoPlayer : public VideoPlayer {
  public:
    struct Request {
        std::string file;   ///< as the game passed it
        bool found = false; ///< whether the file could be opened
    };

    /// Relative files are looked up under `assetFolder`.
    explicit HeadlessVideoPlayer(std::filesystem::path assetFolder)
        : assetFolder_(std::move(assetFolder)) {}

    bool play(const std::string& file) override;
    /// Every play request, in order.
    const std::vector<Request>& requests() const { return requests_; }

  private:
    std::filesystem::path assetFolder_;
    std::vector<Request> requests_;
};

} // namespace engine
