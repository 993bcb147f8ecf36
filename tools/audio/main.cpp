// bb_soundgen: renders one sound effect or music loop from its JSON description into an Ogg
// Vorbis file (the game's clips) or a 16-bit PCM WAV file (the film's sound track, which the
// film encoder reads), chosen by the output's extension, so the repository keeps only
// readable data and no recorded media. A
// description with "loudness" (LUFS) is levelled to it, its "peak" capping the true peak;
// "saturate" bends the peaks under the cap rather than leaving the clip quieter.
//
//   bb_soundgen [--instruments instruments.json] input.json output.ogg|output.wav

#include "Effect.h"
#include "Level.h"
#include "OggWriter.h"
#include "SampleRate.h"
#include "Song.h"
#include "WavWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    try {
        return nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
}

bb::audio::Song::InstrumentBank readInstruments(const std::string& path) {
    bb::audio::Song::InstrumentBank bank;
    if (path.empty())
        return bank;
    const auto file = readJson(path); // items() below only refers into it
    for (const auto& [name, def] : file.at("instruments").items()) {
        try {
            bank.emplace(name, bb::audio::Instrument::parse(def));
        } catch (const std::exception& error) {
            throw std::runtime_error(path + ": instrument '" + name + "': " + error.what());
        }
    }
    return bank;
}

int usage() {
    std::fprintf(stderr,
                 "usage: bb_soundgen [--instruments FILE] INPUT.json OUTPUT.ogg|OUTPUT.wav\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string instrumentsPath;
    int arg = 1;
    if (arg < argc && std::string(argv[arg]) == "--instruments") {
        if (arg + 1 >= argc)
            return usage();
        instrumentsPath = argv[arg + 1];
        arg += 2;
    }
    if (argc - arg != 2)
        return usage();
    const std::string input = argv[arg];
    const std::string output = argv[arg + 1];
    try {
        const auto description = readJson(input);
        const auto type = description.value("type", std::string());
        bb::audio::AudioBuffer audio(1, 1, false);
        try {
            if (type == "effect") {
                audio = bb::audio::Effect::parse(description).render();
            } else if (type == "music") {
                audio =
                    bb::audio::Song::parse(description, readInstruments(instrumentsPath)).render();
            } else {
                throw std::runtime_error("\"type\" must be \"effect\" or \"music\"");
            }
        } catch (const nlohmann::json::exception& error) {
            throw std::runtime_error(error.what());
        }
        // With a loudness target the clip is set by how loud it sounds, "peak" then caps its
        // true peak; without one it keeps the level its own peak normalisation gave it.
        const bool levelled = description.contains("loudness");
        bb::audio::ClipLevel level;
        if (levelled) {
            level.lufs = description.at("loudness").get<double>();
            level.truePeakCap = description.value("peak", 0.89);
            level.saturate = description.value("saturate", false);
        }
        const int rate = bb::audio::kSampleRate;
        if (std::filesystem::path(output).extension() == ".wav") {
            if (levelled)
                bb::audio::levelTo(audio, level.lufs, level.truePeakCap, rate, level.saturate);
            bb::audio::WavWriter::write(output, audio, rate);
        } else {
            const float quality =
                type == "music" ? bb::audio::kMusicQuality : bb::audio::kEffectQuality;
            if (levelled)
                bb::audio::OggWriter::writeLevelled(output, audio, rate, quality, level);
            else
                bb::audio::OggWriter::write(output, audio, rate, quality);
        }
        std::printf("%s: %.2f s, %s\n", output.c_str(),
                    static_cast<double>(audio.frames()) / bb::audio::kSampleRate,
                    audio.channels() == 1 ? "mono" : "stereo");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bb_soundgen: %s: %s\n", input.c_str(), error.what());
        return 1;
    }
    return 0;
}
