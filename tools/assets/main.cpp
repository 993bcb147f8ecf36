// bb_assetmanifest: writes the asset folder's manifest (engine/core/AssetManifest.h) from the
// headers of every picture and clip in it, so the game opens its library without reading
// them. The file is rewritten only when its text changes, so an unchanged asset build leaves
// everything that depends on it (the browser's packages) as it is.
//
//   bb_assetmanifest <asset folder>
#include "engine/core/AssetManifest.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::fprintf(stderr, "usage: bb_assetmanifest <asset folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const engine::Assets assets(folder, engine::Assets::Indexing::ReadEveryHeader);
    const std::string text = engine::assetManifestText(assets);
    const fs::path file = folder / engine::kAssetManifestFile;
    {
        std::ifstream in(file, std::ios::binary);
        const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in && old == text) {
            return 0;
        }
    }
    const fs::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "bb_assetmanifest: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        std::fprintf(stderr, "bb_assetmanifest: cannot write %s: %s\n", file.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::printf("bb_assetmanifest: %zu pictures, %zu clips in %s\n", assets.sprites().size(),
                assets.clips().size(), file.c_str());
    return 0;
}
