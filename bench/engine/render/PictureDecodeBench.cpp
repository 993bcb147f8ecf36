// Decoding the built art: one arena (opaque, full screen) and one fighter's whole set of
// parts (small pictures with transparency), from bytes already in memory, so only the
// decoder (WebP or PNG) and the conversion to 32-bit pixels are timed. BB_BENCH_ART points at
// another art folder (PNGs straight from the generator, or quantised, or another WebP
// quality) to compare.
#include "engine/core/Assets.h"
#include "engine/render/PictureDecoder.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path artFolder() {
    const char* other = std::getenv("BB_BENCH_ART");
    return other && *other ? fs::path(other) : fs::path(BB_TEST_ASSET_DIR) / "art";
}

std::vector<std::string> readAll(const fs::path& folder, std::size_t most) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (engine::isPictureFile(entry.path())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (std::size_t i = 0; i < files.size() && i < most; ++i) {
        std::ifstream in(files[i], std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

void decodeEach(benchmark::State& state, const std::vector<std::string>& pictures) {
    if (pictures.empty()) {
        state.SkipWithError("no pictures found");
        return;
    }
    std::size_t bytes = 0;
    for (const auto& p : pictures) {
        bytes += p.size();
    }
    for (auto _ : state) {
        for (const auto& p : pictures) {
            std::string why;
            SDL_Surface* s = engine::decodePicture(reinterpret_cast<const unsigned char*>(p.data()),
                                                   p.size(), why);
            if (!s) {
                state.SkipWithError(why.c_str());
                return;
            }
            benchmark::DoNotOptimize(s->pixels);
            SDL_FreeSurface(s);
        }
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
    state.counters["file_kb"] = static_cast<double>(bytes) / 1024.0;
}

void BM_DecodeArena(benchmark::State& state) {
    decodeEach(state, readAll(artFolder() / "arenas", 1));
}
BENCHMARK(BM_DecodeArena)->Unit(benchmark::kMillisecond);

void BM_DecodeFighterParts(benchmark::State& state) {
    // The first fighter's folder: every part and pose one fighter on screen needs.
    std::vector<fs::path> fighters;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(artFolder() / "fighters", ec)) {
        if (entry.is_directory()) {
            fighters.push_back(entry.path());
        }
    }
    std::sort(fighters.begin(), fighters.end());
    decodeEach(state,
               fighters.empty() ? std::vector<std::string>{} : readAll(fighters.front(), 1000));
}
BENCHMARK(BM_DecodeFighterParts)->Unit(benchmark::kMillisecond);

} // namespace
