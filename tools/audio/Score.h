#pragma once

#include <map>
#include <string>
#include <vector>

namespace bb::audio {

/// One note or chord of a track, in beats from the start of the song.
struct NoteEvent {
    double beat = 0.0;
    double beats = 1.0;
    double velocity = 1.0;
    std::vector<int> midiNotes;
};

/// Turns the text of a track into note events. Two notations (see docs/audio.md):
/// notes, "C5:1 E5:1/2 C4maj:2:0.6 r:1 | ...", and drum grids, "X...x...|x.o.", one character
/// per step. Both may use "@name" or "@name*4" to insert a named phrase, and "|" bar lines,
/// which are checked to fall on a bar boundary so a miscounted bar is caught at build time.
class Score {
  public:
    using Phrases = std::map<std::string, std::string>;

    /// `beatsPerBar` checks bar lines; `stepsPerBeat` is the grid resolution.
    Score(const Phrases& phrases, int beatsPerBar, int stepsPerBeat);

    /// Events of a notes track; `length` receives its total length in beats.
    std::vector<NoteEvent> parseNotes(const std::string& text, double& length) const;

    /// Events of a grid track, every hit on `midiNote`; `length` receives its length in beats.
    std::vector<NoteEvent> parseGrid(const std::string& text, int midiNote, double& length) const;

  private:
    std::vector<std::string> expand(const std::string& text, int depth) const;
    void checkBarLine(double beat, const std::string& where) const;

    const Phrases& phrases_;
    int beatsPerBar_;
    int stepsPerBeat_;
};

} // namespace bb::audio
