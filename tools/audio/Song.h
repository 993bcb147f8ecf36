#pragma once

#include "AudioBuffer.h"
#include "Instrument.h"
#include "Score.h"

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace bb::audio {

/// A looping piece of music: tempo, tracks of notes or drum grids played on named
/// instruments, a shared echo, rendered so that its end runs straight into its start.
class Song {
  public:
    using InstrumentBank = std::map<std::string, Instrument>;

    /// Reads a song file's JSON. Instruments are looked up in `bank`, to which the song's own
    /// "instruments" are added first. Throws std::runtime_error (naming the track) on bad data,
    /// including a track whose length differs from the song's bars.
    static Song parse(const nlohmann::json& value, InstrumentBank bank);

    /// Renders the whole loop at kSampleRate, scaled to the target peak.
    AudioBuffer render() const;

    /// Loop length in seconds.
    double seconds() const;

  private:
    struct Track {
        std::string name;
        const Instrument* instrument = nullptr;
        std::vector<NoteEvent> events;
        double gain = 1.0;
        double pan = 0.0;
        double legato = -1.0; // < 0: the instrument's own
        double echo = 0.0;    // send level into the shared echo
        int transpose = 0;
    };

    void renderTrack(const Track& track, std::size_t index, AudioBuffer& out) const;
    void addEcho(const AudioBuffer& send, AudioBuffer& mix) const;

    InstrumentBank bank_;
    std::vector<Track> tracks_;
    double tempo_ = 120.0;
    int beatsPerBar_ = 4;
    int bars_ = 8;
    int channels_ = 2;
    double peak_ = 0.85;
    double echoBeats_ = 0.75;
    double echoFeedback_ = 0.35;
    double echoDamp_ = 0.3;
};

} // namespace bb::audio
