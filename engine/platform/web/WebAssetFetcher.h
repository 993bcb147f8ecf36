// The browser's fetcher: the pictures and clips that are not in the first package stay on the
// site as assets/<path> until a scene needs them. The page's script (web/fetcher.js) downloads
// them a few at a time and writes each, once it has arrived whole, into /assets of the game's
// file system; this side only remembers which files are still missing, so that `present`, which
// the engine asks for every file of a waiting scene every frame, is one lookup.
#pragma once

#include "engine/services/AssetFetcher.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class WebAssetFetcher : public AssetFetcher {
  public:
    /// Asks the page once which files of the asset library are still on the site only; a page
    /// without a fetcher (a bare test page) has every file.
    WebAssetFetcher();
    ~WebAssetFetcher() override;
    WebAssetFetcher(const WebAssetFetcher&) = delete;
    WebAssetFetcher& operator=(const WebAssetFetcher&) = delete;

    bool present(const std::filesystem::path& file) const override;
    void fetch(const std::vector<std::filesystem::path>& files, Urgency urgency) override;
    Progress progress(const std::vector<std::filesystem::path>& files) const override;

    /// The page wrote `file` into /assets, whole.
    void arrived(const std::string& file);

  private:
    std::unordered_set<std::string> missing_;
    /// The most urgent request already handed to the page for each missing file, so a scene
    /// that asks again every frame costs the page nothing.
    std::unordered_map<std::string, Urgency> asked_;
};

} // namespace engine
