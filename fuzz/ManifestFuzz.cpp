// The asset manifest: any bytes as asset-manifest.json, read through the game's file reader,
// and, when it is taken, a library opened on it (its listed files are missing, as in a browser
// before they are fetched).
#include "FuzzTarget.h"
#include "engine/core/AssetManifest.h"
#include "engine/core/Assets.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::quietLog();
    const std::filesystem::path folder = fuzzing::scratchFolder() / "manifest";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / engine::kAssetManifestFile;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::AssetManifest manifest;
    std::string why;
    if (engine::readAssetManifest(file, manifest, why)) {
        const engine::Assets assets(folder);
        (void)assets.sprites();
    }
    return 0;
}
