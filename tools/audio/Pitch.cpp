/*
 * Turns the text name of a note or chord into MIDI numbers, and a MIDI number into a frequency.
 * Parsing walks the name once from left to right: letter, accidentals, octave, then an optional
 * chord quality and inversion. The quality picks a list of semitone intervals from a fixed table,
 * built on first use, and these are added to the root.
 */
#include "Pitch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>

namespace bb::audio {
namespace {

const std::map<std::string, std::vector<int>>& chordShapes() {
    static const std::map<std::string, std::vector<int>> shapes = {
        {"maj", {0, 4, 7}},    {"min", {0, 3, 7}},      {"m", {0, 3, 7}},
        {"dim", {0, 3, 6}},    {"aug", {0, 4, 8}},      {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},   {"5", {0, 7}},           {"6", {0, 4, 7, 9}},
        {"7", {0, 4, 7, 10}},  {"maj7", {0, 4, 7, 11}}, {"min7", {0, 3, 7, 10}},
        {"m7", {0, 3, 7, 10}}, {"add9", {0, 4, 7, 14}},
    };
    return shapes;
}

} // namespace

std::vector<int> Pitch::parse(const std::string& name) {
    static const int letterSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    std::size_t pos = 0;
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        throw std::runtime_error("note '" + name + "' must start with A..G");
    int semitone = letterSemitone[name[pos++] - 'A'];
    while (pos < name.size() && (name[pos] == '#' || name[pos] == 'b'))
        semitone += name[pos++] == '#' ? 1 : -1;
    const std::size_t octaveStart = pos;
    while (pos < name.size() && std::isdigit(static_cast<unsigned char>(name[pos])))
        ++pos;
    if (pos == octaveStart)
        throw std::runtime_error("note '" + name + "' needs an octave number");
    const int octave = std::stoi(name.substr(octaveStart, pos - octaveStart));
    // C4 gives (4 + 1) * 12 + 0 = 60, and Bb3 gives (3 + 1) * 12 + 11 - 1 = 58.
    const int root = (octave + 1) * 12 + semitone;

    std::string rest = name.substr(pos);
    int inversion = 0;
    if (const auto caret = rest.find('^'); caret != std::string::npos) {
        inversion = std::stoi(rest.substr(caret + 1));
        rest = rest.substr(0, caret);
    }
    // A bare note stays a single number, but an inversion makes it a chord: "C4^1" names no
    // quality and is read as major.
    if (rest.empty() && inversion == 0)
        return {root};
    std::vector<int> notes;
    const auto shape = chordShapes().find(rest.empty() ? "maj" : rest);
    if (shape == chordShapes().end())
        throw std::runtime_error("unknown chord quality '" + rest + "' in '" + name + "'");
    for (int interval : shape->second)
        notes.push_back(root + interval);
    if (inversion < 0 || inversion >= static_cast<int>(notes.size()))
        throw std::runtime_error("inversion out of range in '" + name + "'");
    // C4maj^1 turns 60, 64, 67 into 72, 64, 67. The sort then puts the lowest note first again;
    // Song takes front() as the note of a drum grid.
    for (int i = 0; i < inversion; ++i)
        notes[i] += 12;
    std::sort(notes.begin(), notes.end());
    return notes;
}

// Twelve semitones double the frequency: note 81 gives 880 Hz, note 57 gives 220 Hz.
double Pitch::frequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

} // namespace bb::audio
