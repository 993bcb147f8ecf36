// bb_artgen: draws every picture of the game from the data files under assets/.
//
//   bb_artgen <assets folder> <output folder> [--only fighters|effects|arenas|ui|screens]
//   bb_artgen --sheet <art folder> <sheet.png> [name filter] [cell pixels]
//   bb_artgen --app-icon <assets folder> <icon theme folder>
//
// The first form writes the whole art set (the build runs it); the second tiles generated
// pictures into one sheet for a look while tuning the data; the third draws the desktop icon
// in every size, in the layout of a hicolor icon theme.
#include "tools/art/AppIconGenerator.h"
#include "tools/art/ArenaGenerator.h"
#include "tools/art/ArtData.h"
#include "tools/art/ContactSheet.h"
#include "tools/art/EffectGenerator.h"
#include "tools/art/FighterGenerator.h"
#include "tools/art/PictureWriter.h"
#include "tools/art/ScreenGenerator.h"
#include "tools/art/UiGenerator.h"

#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fontconfig/fontconfig.h>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: bb_artgen <assets folder> <output folder> [--only GROUP]\n"
                         "       bb_artgen --sheet <art folder> <sheet.png> [filter] [cell]\n"
                         "       bb_artgen --app-icon <assets folder> <icon theme folder>\n");
    return 2;
}

int generate(const std::string& assets, const std::string& outDir, const std::string& only) {
    const auto start = std::chrono::steady_clock::now();
    const artgen::ArtData data(assets);
    artgen::PictureWriter out(outDir);
    auto wanted = [&](const char* group) { return only.empty() || only == group; };
    if (wanted("fighters")) {
        artgen::FighterGenerator fighters(data, out);
        for (const artgen::FighterLook& look : data.fighters) {
            fighters.generate(look);
        }
    }
    if (wanted("effects")) {
        artgen::EffectGenerator(data, out).generate();
    }
    if (wanted("arenas")) {
        artgen::ArenaGenerator(data, out).generate();
    }
    if (wanted("ui")) {
        artgen::UiGenerator(data, out).generate();
    }
    if (wanted("screens")) {
        artgen::ScreenGenerator(data, out).generate();
    }
    // A partial run leaves the other groups' pictures alone.
    const int removed = only.empty() ? out.removeStale() : 0;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("bb_artgen: %zu pictures, %.1f MB in %s (%.2f s)%s\n", out.count(),
                out.bytes() / 1e6, outDir.c_str(), seconds,
                removed > 0 ? (", removed " + std::to_string(removed) + " stale").c_str() : "");
    return 0;
}

int run(int argc, char** argv) {
    try {
        if (argc >= 4 && std::string(argv[1]) == "--sheet") {
            const std::string filter = argc >= 5 ? argv[4] : "";
            const int cell = argc >= 6 ? std::stoi(argv[5]) : 200;
            const int n = artgen::writeContactSheet(argv[2], argv[3], filter, cell);
            std::printf("bb_artgen: %d pictures on %s\n", n, argv[3]);
            return 0;
        }
        if (argc == 4 && std::string(argv[1]) == "--app-icon") {
            const int n = artgen::AppIconGenerator(artgen::ArtData(argv[2])).generate(argv[3]);
            std::printf("bb_artgen: %d icon sizes in %s\n", n, argv[3]);
            return 0;
        }
        if (argc == 3) {
            return generate(argv[1], argv[2], "");
        }
        if (argc == 5 && std::string(argv[3]) == "--only") {
            return generate(argv[1], argv[2], argv[4]);
        }
        return usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bb_artgen: %s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv);
    // Drop cairo's and fontconfig's caches so leak checkers see only our own allocations.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}
