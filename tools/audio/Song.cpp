/*
 * Builds a song from its JSON and renders it as one seamless loop. Parsing settles the
 * instruments, timing and echo first, then the phrases, and then the tracks, which depend on all
 * of these. Rendering plays each track into a buffer of its own, sums the tracks into the mix and,
 * by their echo levels, into a shared send, adds the echo of that send and finally scales the
 * result to the target peak. Times stay in beats until rendering, where the tempo turns them into
 * samples.
 */
#include "Song.h"

#include "Pitch.h"
#include "SampleRate.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace bb::audio {

Song Song::parse(const nlohmann::json& value, InstrumentBank bank) {
    Song song;
    // Keep the looked-up objects alive: items() only refers into them.
    const auto ownInstruments = value.value("instruments", nlohmann::json::object());
    for (const auto& [name, def] : ownInstruments.items())
        bank.insert_or_assign(name, Instrument::parse(def));
    // The bank must reach its final place before the tracks are read, as they keep pointers to its
    // instruments. Moving a std::map leaves its elements where they are, so the pointers also
    // survive a move of the song.
    song.bank_ = std::move(bank);
    song.tempo_ = value.at("tempo").get<double>();
    song.beatsPerBar_ = value.value("beatsPerBar", 4);
    song.bars_ = value.at("bars").get<int>();
    song.channels_ = value.value("stereo", true) ? 2 : 1;
    song.peak_ = value.value("peak", song.peak_);
    if (value.contains("echo")) {
        const auto& echo = value["echo"];
        song.echoBeats_ = echo.value("beats", song.echoBeats_);
        song.echoFeedback_ = echo.value("feedback", song.echoFeedback_);
        song.echoDamp_ = echo.value("damp", song.echoDamp_);
    }
    if (song.tempo_ <= 0 || song.bars_ <= 0 || song.beatsPerBar_ <= 0)
        throw std::runtime_error("tempo, bars and beatsPerBar must be positive");
    if (song.echoFeedback_ < 0.0 || song.echoFeedback_ >= 0.95)
        throw std::runtime_error("echo feedback must be in [0, 0.95)");

    // Score keeps a reference to this map, so it has to live until the last track is parsed.
    Score::Phrases phrases;
    const auto phraseTexts = value.value("phrases", nlohmann::json::object());
    for (const auto& [name, text] : phraseTexts.items())
        phrases[name] = text.get<std::string>();
    const Score score(phrases, song.beatsPerBar_, value.value("stepsPerBeat", 4));
    const double songBeats = static_cast<double>(song.bars_ * song.beatsPerBar_);

    for (const auto& t : value.at("tracks")) {
        Track track;
        track.name = t.value("name", std::string("track") + std::to_string(song.tracks_.size()));
        try {
            const auto instrumentName = t.at("instrument").get<std::string>();
            const auto found = song.bank_.find(instrumentName);
            if (found == song.bank_.end())
                throw std::runtime_error("unknown instrument '" + instrumentName + "'");
            track.instrument = &found->second;
            double beats = 0.0;
            if (t.contains("grid")) {
                // A grid plays a single note, so a chord name here counts only by its lowest note.
                const int midi = Pitch::parse(t.value("note", std::string("C4"))).front();
                track.events = score.parseGrid(t["grid"].get<std::string>(), midi, beats);
            } else {
                track.events = score.parseNotes(t.at("notes").get<std::string>(), beats);
            }
            if (std::abs(beats - songBeats) > 1e-6) {
                throw std::runtime_error("lasts " + std::to_string(beats) + " beats, the song " +
                                         std::to_string(songBeats));
            }
        } catch (const std::exception& error) {
            // Catches JSON errors as well as parse errors, so both are reported under the track's
            // name.
            throw std::runtime_error("track '" + track.name + "': " + error.what());
        }
        track.gain = t.value("gain", 1.0);
        track.pan = t.value("pan", 0.0);
        track.legato = t.value("legato", -1.0);
        track.echo = t.value("echo", 0.0);
        track.transpose = t.value("transpose", 0);
        song.tracks_.push_back(std::move(track));
    }
    return song;
}

// 8 bars of 4 beats at tempo 120 last 32 * 60 / 120 = 16 seconds.
double Song::seconds() const {
    return bars_ * beatsPerBar_ * 60.0 / tempo_;
}

void Song::renderTrack(const Track& track, std::size_t index, AudioBuffer& out) const {
    const double secondsPerBeat = 60.0 / tempo_;
    const double legato = track.legato >= 0.0 ? track.legato : track.instrument->legato();
    // Each note gets a seed fixed by its track's index and its place in the track, so renders
    // repeat exactly; moving a track changes its seeds. The spacing gives a track about a million
    // notes before its seeds meet the next track's.
    std::uint32_t seed = static_cast<std::uint32_t>(index + 1) * 1000003u;
    for (const auto& event : track.events) {
        // Rounded from the song's start rather than from the previous note, so timing errors do
        // not add up: beat 1.5 at tempo 120 is sample 33075.
        const long start = std::lround(event.beat * secondsPerBeat * kSampleRate);
        const double gate = event.beats * secondsPerBeat * legato;
        for (int midi : event.midiNotes) {
            track.instrument->play(out, start, Pitch::frequency(midi + track.transpose), gate,
                                   event.velocity * track.gain, track.pan, ++seed);
        }
    }
}

// Runs the send through a feedback delay line, one per channel, and adds only the delayed signal
// to the mix. The pass count comes from how many repeats the feedback needs to fall to 1e-4: at
// 0.35 about 8.8 repeats, which with a delay of 16537 samples in a 705600-sample loop make
// ceil(0.21) + 2 = 3 passes. Feedback near 1 would need ever more passes, hence the limit in
// parse.
void Song::addEcho(const AudioBuffer& send, AudioBuffer& mix) const {
    const std::size_t frames = send.frames();
    const auto delay = static_cast<std::size_t>(echoBeats_ * 60.0 / tempo_ * kSampleRate);
    if (delay == 0 || delay >= frames)
        return;
    // The loop repeats forever, so the echo must be its steady state: run the feedback over
    // enough passes for older repeats to die away and keep only the last pass.
    const int passes =
        2 + static_cast<int>(std::ceil(std::log(1e-4) / std::log(std::max(echoFeedback_, 1e-3)) *
                                       static_cast<double>(delay) / frames));
    for (int c = 0; c < send.channels(); ++c) {
        std::vector<double> line(delay, 0.0);
        double damped = 0.0;
        std::size_t head = 0;
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t n = 0; n < frames; ++n) {
                // This slot was written `delay` samples ago and must be read before it is
                // overwritten. The low-pass sits only in the feedback path, so the first repeat is
                // undamped and later ones grow duller. Neither line nor filter is reset between
                // passes, which carries the tail over the loop point.
                const double echoed = line[head];
                damped += (echoed - damped) * (1.0 - echoDamp_);
                line[head] = send.at(n, c) + damped * echoFeedback_;
                head = (head + 1) % delay;
                if (pass == passes - 1)
                    mix.at(n, c) += echoed;
            }
        }
    }
}

AudioBuffer Song::render() const {
    const auto frames = static_cast<std::size_t>(std::lround(seconds() * kSampleRate));
    AudioBuffer mix(frames, channels_, true);
    AudioBuffer send(frames, channels_, true);
    bool anyEcho = false;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        AudioBuffer track(frames, channels_, true);
        renderTrack(tracks_[i], i, track);
        for (std::size_t f = 0; f < frames; ++f) {
            for (int c = 0; c < channels_; ++c) {
                mix.at(f, c) += track.at(f, c);
                send.at(f, c) += track.at(f, c) * tracks_[i].echo;
            }
        }
        anyEcho = anyEcho || tracks_[i].echo > 0.0;
    }
    if (anyEcho)
        addEcho(send, mix);
    // Measured after the echo, so that the echo counts towards the peak: a mix peaking at 1.7 is
    // halved for a target of 0.85. A silent mix is left alone, as it would divide by zero.
    const double peak = mix.peak();
    if (peak > 0.0)
        mix.scale(peak_ / peak);
    return mix;
}

} // namespace bb::audio
