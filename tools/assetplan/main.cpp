// bb_assetplan: prints the picture and clip files the named scenes need with nothing stored
// (a first start), one per line, relative to the asset folder, sorted, each once. The web build
// puts these into the first download and leaves every other picture and clip to be fetched
// when a scene asks for it.
//
//   bb_assetplan <asset folder> <scene>...
//
// An unknown scene is an error (exit 1), so a renamed scene cannot silently empty the first
// download.
#include "engine/core/Assets.h"
#include "engine/runtime/SceneFiles.h"
#include "engine/storage/Store.h"
#include "game/GameComponents.h"

#include <cstdio>
#include <filesystem>
#include <set>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 3) {
        std::fprintf(stderr, "usage: bb_assetplan <asset folder> <scene>...\n");
        return 2;
    }
    // The game's components register their data picks with them.
    game::registerGameComponents();
    const engine::Assets assets(argv[1]);
    const auto store = engine::Store::inMemory();
    std::set<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        if (assets.sceneFile(argv[i]).empty()) {
            std::fprintf(stderr, "bb_assetplan: no scene '%s' in %s\n", argv[i], argv[1]);
            return 1;
        }
        for (const fs::path& f : engine::sceneFiles(assets, *store, argv[i])) {
            files.insert(f);
        }
    }
    for (const fs::path& f : files) {
        std::printf("%s\n", f.generic_string().c_str());
    }
    return 0;
}
