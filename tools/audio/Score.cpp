/*
 * Parses the two track notations into timed note events, measured in beats. Both parsers first
 * expand phrases into one flat list of tokens, then walk that list while counting the position, so
 * a bar line inside a phrase is checked where the phrase lands. The position reached at the end is
 * handed back as the length, which Song compares with its own. A Score only refers to the phrase
 * map it was given, so that map must outlive it.
 */
#include "Score.h"

#include "Pitch.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace bb::audio {
namespace {

constexpr int kMaxPhraseDepth = 8;

// A trailing separator adds no empty part, because getline finds nothing after it: "C5:1:" splits
// into two fields.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// "1", "0.5", "3/2" -> beats.
double parseBeats(const std::string& text) {
    const auto slash = text.find('/');
    double value;
    if (slash == std::string::npos) {
        value = std::stod(text);
    } else {
        value = std::stod(text.substr(0, slash)) / std::stod(text.substr(slash + 1));
    }
    // The negated test also refuses NaN, which "0/0" produces and which a plain "value <= 0" would
    // let through.
    if (!(value > 0.0))
        throw std::runtime_error("duration '" + text + "' must be positive");
    return value;
}

} // namespace

Score::Score(const Phrases& phrases, int beatsPerBar, int stepsPerBeat)
    : phrases_(phrases), beatsPerBar_(beatsPerBar), stepsPerBeat_(stepsPerBeat) {}

// Splits on whitespace and replaces each "@name" token by the expanded tokens of that phrase,
// recursively. The track text is depth 0 and phrases may nest down to depth 8; a phrase that uses
// itself reaches depth 9 and throws instead of recursing without end. A phrase is recognised only
// at the start of a token, so in a grid it needs a space before it.
std::vector<std::string> Score::expand(const std::string& text, int depth) const {
    if (depth > kMaxPhraseDepth)
        throw std::runtime_error("phrases nest too deeply (a phrase that uses itself?)");
    std::vector<std::string> tokens;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token[0] != '@') {
            tokens.push_back(token);
            continue;
        }
        std::string name = token.substr(1);
        int repeat = 1;
        if (const auto star = name.find('*'); star != std::string::npos) {
            repeat = std::stoi(name.substr(star + 1));
            name = name.substr(0, star);
        }
        const auto phrase = phrases_.find(name);
        if (phrase == phrases_.end())
            throw std::runtime_error("unknown phrase '@" + name + "'");
        const auto inner = expand(phrase->second, depth + 1);
        // The phrase is expanded once and copied; a repeat of zero inserts nothing, though its
        // contents are still looked up.
        for (int r = 0; r < repeat; ++r)
            tokens.insert(tokens.end(), inner.begin(), inner.end());
    }
    return tokens;
}

// Durations such as 1/3 add up inexactly, hence the tolerance instead of an exact comparison. In
// 4/4, beat 8 is 2 bars and passes, while beat 7 is 1.75 bars and throws.
void Score::checkBarLine(double beat, const std::string& where) const {
    const double bars = beat / beatsPerBar_;
    if (std::abs(bars - std::round(bars)) > 1e-6) {
        std::ostringstream message;
        message << "bar line at beat " << beat << " is not on a bar boundary (" << where << ")";
        throw std::runtime_error(message.str());
    }
}

std::vector<NoteEvent> Score::parseNotes(const std::string& text, double& length) const {
    std::vector<NoteEvent> events;
    double beat = 0.0;
    for (const auto& token : expand(text, 0)) {
        if (token == "|") {
            checkBarLine(beat, "after note " + std::to_string(events.size()));
            continue;
        }
        const auto fields = split(token, ':');
        if (fields.size() < 2 || fields.size() > 3)
            throw std::runtime_error("note '" + token + "' must be pitch:beats[:velocity]");
        const double beats = parseBeats(fields[1]);
        // A rest makes no event but still moves the position on below, so the next note starts
        // after it.
        if (fields[0] != "r") {
            NoteEvent event;
            event.beat = beat;
            event.beats = beats;
            event.velocity = fields.size() == 3 ? std::stod(fields[2]) : 1.0;
            // "C4+G4:1" sounds both pitches in one event; each part may itself be a chord.
            for (const auto& part : split(fields[0], '+')) {
                const auto notes = Pitch::parse(part);
                event.midiNotes.insert(event.midiNotes.end(), notes.begin(), notes.end());
            }
            events.push_back(std::move(event));
        }
        beat += beats;
    }
    length = beat;
    return events;
}

std::vector<NoteEvent> Score::parseGrid(const std::string& text, int midiNote,
                                        double& length) const {
    std::vector<NoteEvent> events;
    const double step = 1.0 / stepsPerBeat_;
    // Counting whole steps and multiplying keeps rounding errors from piling up over a long grid.
    // With 4 steps per beat, "X...x..." gives hits at beats 0 and 1 and a length of 2.
    long steps = 0;
    for (const auto& token : expand(text, 0)) {
        for (char c : token) {
            double velocity = 0.0;
            switch (c) {
            case '|':
                // The continue belongs to the character loop, so a bar line takes up no step.
                checkBarLine(steps * step, "grid step " + std::to_string(steps));
                continue;
            case 'X':
                velocity = 1.0;
                break;
            case 'x':
                velocity = 0.75;
                break;
            case 'o':
                velocity = 0.45;
                break;
            case '.':
            case '-':
                break;
            default:
                throw std::runtime_error(std::string("unknown grid character '") + c + "'");
            }
            if (velocity > 0.0)
                events.push_back({steps * step, step, velocity, {midiNote}});
            ++steps;
        }
    }
    length = steps * step;
    return events;
}

} // namespace bb::audio
