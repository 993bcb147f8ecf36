// What the compressed clips cost the game: reading every clip's header (what opening the asset
// library does), decoding the longest song in one go (what starting it would cost if it were
// decoded whole), starting it as the sound device does (a quarter of a second decoded), and
// the decoding each later frame adds while it plays.
#include "engine/core/Assets.h"
#include "engine/core/SoundFile.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kLongestSong = "music_intro_alt";

const engine::Assets& builtAssets() {
    static const engine::Assets assets(BB_TEST_ASSET_DIR);
    return assets;
}

/// A copy of a built clip with nothing loaded, as the library holds it before its first play.
engine::AudioClip fresh(const std::string& name) {
    const engine::AudioClip* built = builtAssets().clip(name);
    engine::AudioClip clip;
    if (built) {
        clip.name = built->name;
        clip.file = built->file;
        clip.sampleRate = built->sampleRate;
        clip.channels = built->channels;
        clip.frames = built->frames;
        clip.dataOffset = built->dataOffset;
    }
    return clip;
}

void BM_ReadEveryClipHeader(benchmark::State& state) {
    std::vector<fs::path> files;
    for (const char* folder : {"sound", "voice"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(BB_TEST_ASSET_DIR) / folder)) {
            files.push_back(entry.path());
        }
    }
    for (auto _ : state) {
        for (const auto& file : files) {
            engine::SoundInfo info;
            std::string why;
            benchmark::DoNotOptimize(engine::readSoundInfo(file, info, why));
        }
    }
    state.counters["clips"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ReadEveryClipHeader)->Unit(benchmark::kMillisecond);

void BM_DecodeLongestSongWhole(benchmark::State& state) {
    for (auto _ : state) {
        engine::AudioClip clip = fresh(kLongestSong);
        benchmark::DoNotOptimize(builtAssets().loadSamples(clip));
    }
    state.counters["seconds"] = fresh(kLongestSong).length();
}
BENCHMARK(BM_DecodeLongestSongWhole)->Unit(benchmark::kMillisecond);

void BM_StartLongestSong(benchmark::State& state) {
    for (auto _ : state) {
        engine::AudioClip clip = fresh(kLongestSong);
        benchmark::DoNotOptimize(builtAssets().loadSamples(clip, clip.sampleRate / 4));
    }
}
BENCHMARK(BM_StartLongestSong)->Unit(benchmark::kMillisecond);

/// One frame's worth (1/60 s) decoded further into a song already playing.
void BM_LongestSongFrame(benchmark::State& state) {
    engine::AudioClip clip = fresh(kLongestSong);
    const std::uint32_t step = static_cast<std::uint32_t>(clip.sampleRate) / 60;
    std::uint32_t until = clip.sampleRate / 4;
    builtAssets().loadSamples(clip, until);
    for (auto _ : state) {
        until += step;
        if (until >= clip.frames) {
            state.PauseTiming();
            clip = fresh(kLongestSong);
            until = clip.sampleRate / 4;
            builtAssets().loadSamples(clip, until);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(builtAssets().loadSamples(clip, until));
    }
}
BENCHMARK(BM_LongestSongFrame)->Unit(benchmark::kMicrosecond);

} // namespace
