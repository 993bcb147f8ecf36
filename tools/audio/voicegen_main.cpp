// bb_voicegen: speaks every fighter's opening, win and lose line from the voice-line table
// into "<Name>_open.ogg", "<Name>_win.ogg" and "<Name>_lose.ogg" (Ogg Vorbis). The speech
// program's own WAV files stay in the work folder, out of the game's assets.
//
//   bb_voicegen ESPEAK voicelines.json roster.json OUTPUT_DIR WORK_DIR

#include "AudioBuffer.h"
#include "EspeakRunner.h"
#include "OggWriter.h"
#include "VoiceLineTable.h"
#include "tools/video/WavReader.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

bb::audio::SpeechJob jobFor(const bb::audio::FighterVoice& fighter,
                            const bb::audio::VoiceLine& line, const std::filesystem::path& work) {
    bb::audio::SpeechJob job;
    job.output = (work / (line.clip + ".wav")).string();
    job.args = {"-v", fighter.voice,
                "-p", std::to_string(fighter.pitch),
                "-s", std::to_string(fighter.speed),
                "-a", std::to_string(fighter.amplitude),
                "--", line.text};
    return job;
}

/// Sets a spoken line (the speech program's WAV) to the table's loudness, its true peak
/// capped, and writes it as the game's clip.
void finish(const std::string& spoken, const std::string& clip,
            const std::optional<bb::audio::ClipLevel>& level) {
    const bb::video::PcmAudio pcm = bb::video::WavReader::read(spoken);
    bb::audio::AudioBuffer buffer(pcm.frames(), pcm.channels, false);
    for (std::size_t f = 0; f < pcm.frames(); ++f) {
        for (int c = 0; c < pcm.channels; ++c) {
            buffer.at(f, c) = pcm.samples[f * static_cast<std::size_t>(pcm.channels) + c];
        }
    }
    if (level)
        bb::audio::OggWriter::writeLevelled(clip, buffer, pcm.sampleRate, bb::audio::kVoiceQuality,
                                            *level);
    else
        bb::audio::OggWriter::write(clip, buffer, pcm.sampleRate, bb::audio::kVoiceQuality);
}

/// Runs `work(i)` for every i below `count` on `parallel` threads; rethrows the first failure.
template <class Work> void inParallel(std::size_t count, int parallel, Work work) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    std::vector<std::thread> threads;
    for (int t = 0; t < parallel; ++t) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) {
                try {
                    work(i);
                } catch (...) {
                    const std::lock_guard<std::mutex> hold(failureLock);
                    if (!failure)
                        failure = std::current_exception();
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: bb_voicegen ESPEAK voicelines.json roster.json OUTPUT_DIR WORK_DIR\n");
        return 2;
    }
    try {
        const auto table = bb::audio::VoiceLineTable::load(argv[2], argv[3]);
        const std::filesystem::path dir = argv[4];
        const std::filesystem::path work = argv[5];
        std::filesystem::create_directories(dir);
        std::filesystem::create_directories(work);
        std::vector<bb::audio::SpeechJob> jobs;
        std::vector<std::string> clips;
        for (const auto& fighter : table.fighters()) {
            for (const auto* line : {&fighter.open, &fighter.win, &fighter.lose}) {
                jobs.push_back(jobFor(fighter, *line, work));
                clips.push_back((dir / (line->clip + ".ogg")).string());
            }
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
        // Without "loudness" each line keeps the speech program's level.
        const auto levels = nlohmann::json::parse(std::ifstream(argv[2]));
        std::optional<bb::audio::ClipLevel> level;
        if (levels.contains("loudness")) {
            level =
                bb::audio::ClipLevel{levels.at("loudness").get<double>(),
                                     levels.value("peak", 0.89), levels.value("saturate", false)};
        }
        inParallel(jobs.size(), parallel,
                   [&](std::size_t i) { finish(jobs[i].output, clips[i], level); });
        // A build from before the clips were compressed left WAVs of the same names, which
        // the game would find beside the new clips.
        for (const auto& clip : clips) {
            std::filesystem::path old = clip;
            std::filesystem::remove(old.replace_extension(".wav"));
        }
        std::printf("bb_voicegen: %zu voice lines written to %s\n", jobs.size(), dir.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bb_voicegen: %s\n", error.what());
        return 1;
    }
    return 0;
}
