// bb_voicegen: speaks every fighter's opening, win and lose line from the voice-line table
// into "<Name>_open.wav", "<Name>_win.wav" and "<Name>_lose.wav".
//
//   bb_voicegen ESPEAK voicelines.json roster.json OUTPUT_DIR

#include "AudioBuffer.h"
#include "EspeakRunner.h"
#include "Level.h"
#include "VoiceLineTable.h"
#include "WavWriter.h"
#include "tools/video/WavReader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

bb::audio::SpeechJob jobFor(const bb::audio::FighterVoice& fighter,
                            const bb::audio::VoiceLine& line, const std::filesystem::path& dir) {
    bb::audio::SpeechJob job;
    job.output = (dir / (line.clip + ".wav")).string();
    job.args = {"-v", fighter.voice,
                "-p", std::to_string(fighter.pitch),
                "-s", std::to_string(fighter.speed),
                "-a", std::to_string(fighter.amplitude),
                "--", line.text};
    return job;
}

/// Sets a spoken line to the table's loudness, its true peak capped, in place.
void level(const std::string& file, double lufs, double peakCap, bool saturate) {
    const bb::video::PcmAudio pcm = bb::video::WavReader::read(file);
    bb::audio::AudioBuffer buffer(pcm.frames(), pcm.channels, false);
    for (std::size_t f = 0; f < pcm.frames(); ++f) {
        for (int c = 0; c < pcm.channels; ++c) {
            buffer.at(f, c) = pcm.samples[f * static_cast<std::size_t>(pcm.channels) + c];
        }
    }
    bb::audio::levelTo(buffer, lufs, peakCap, pcm.sampleRate, saturate);
    bb::audio::WavWriter::write(file, buffer, pcm.sampleRate);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bb_voicegen ESPEAK voicelines.json roster.json OUTPUT_DIR\n");
        return 2;
    }
    try {
        const auto table = bb::audio::VoiceLineTable::load(argv[2], argv[3]);
        const std::filesystem::path dir = argv[4];
        std::filesystem::create_directories(dir);
        std::vector<bb::audio::SpeechJob> jobs;
        for (const auto& fighter : table.fighters()) {
            for (const auto* line : {&fighter.open, &fighter.win, &fighter.lose})
                jobs.push_back(jobFor(fighter, *line, dir));
        }
        const int parallel = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        bb::audio::EspeakRunner(argv[1], parallel).run(jobs);
        // The speech program accepts unknown voice variants silently; an empty clip is the sign.
        for (const auto& job : jobs) {
            if (std::filesystem::file_size(job.output) < 4096)
                throw std::runtime_error(job.output + " is nearly empty");
        }
        // The speech program speaks every voice at its own level; the table's "loudness" and
        // "peak" put them all where the mix wants voices.
        const auto levels = nlohmann::json::parse(std::ifstream(argv[2]));
        if (levels.contains("loudness")) {
            for (const auto& job : jobs)
                level(job.output, levels.at("loudness").get<double>(), levels.value("peak", 0.89),
                      levels.value("saturate", false));
        }
        std::printf("bb_voicegen: %zu voice lines written to %s\n", jobs.size(), dir.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bb_voicegen: %s\n", error.what());
        return 1;
    }
    return 0;
}
