#pragma once

#include <string>
#include <vector>

namespace bb::audio {

/// Note names to frequencies: "A4" is 440 Hz, "C#5", "Bb3"; a chord is a root note followed by
/// a quality ("C4maj", "A3min7", "G3sus4") and an optional inversion ("C4maj^1" raises the
/// lowest note an octave).
class Pitch {
  public:
    /// MIDI note numbers of a note or chord name; throws std::runtime_error on unknown names.
    static std::vector<int> parse(const std::string& name);

    /// Frequency in Hz of a MIDI note number (equal temperament, A4 = 69 = 440 Hz).
    static double frequency(int midiNote);
};

} // namespace bb::audio
