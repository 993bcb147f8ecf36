/*
 * Loads the fighters' spoken lines and voice settings and refuses a table that does not match the
 * roster. Both JSON files are read whole and walked in step by index, so order matters as much as
 * content. For each fighter the name is matched first, then the voice settings are checked, then
 * the three lines, and the first problem throws, so no partial table is returned.
 */
#include "VoiceLineTable.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace bb::audio {
namespace {

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    return nlohmann::json::parse(in);
}

// `kind` serves both as the JSON key and as the end of the clip name: for a fighter "Ann", the
// "win" entry must name the clip "Ann_win", with the same capitals.
VoiceLine readLine(const nlohmann::json& fighter, const std::string& name, const char* kind) {
    const auto& entry = fighter.at("lines").at(kind);
    VoiceLine line{entry.at("clip").get<std::string>(), entry.at("text").get<std::string>()};
    const std::string expected = name + "_" + kind;
    if (line.clip != expected)
        throw std::runtime_error(name + ": clip '" + line.clip + "' should be '" + expected + "'");
    // Text goes to the speech tool as one argument; a leading dash would read as an option.
    if (line.text.empty() || line.text.front() == '-')
        throw std::runtime_error(expected + ": text must be non-empty and not start with '-'");
    return line;
}

// Expects f.name to be set already, since each message starts with it. The limits are inclusive:
// pitch 0 and 99 both pass.
void checkVoice(const FighterVoice& f) {
    // The "mb-" voices need separate recorded voice data that the build machines lack.
    if (f.voice.empty() || f.voice.rfind("mb-", 0) == 0)
        throw std::runtime_error(f.name + ": voice '" + f.voice + "' is not usable");
    if (f.voice.find_first_of(" \t\"'") != std::string::npos)
        throw std::runtime_error(f.name + ": voice '" + f.voice + "' has stray characters");
    if (f.pitch < 0 || f.pitch > 99)
        throw std::runtime_error(f.name + ": pitch must be 0..99");
    if (f.speed < 80 || f.speed > 400)
        throw std::runtime_error(f.name + ": speed must be 80..400 words per minute");
    if (f.amplitude < 10 || f.amplitude > 200)
        throw std::runtime_error(f.name + ": amplitude must be 10..200");
}

} // namespace

VoiceLineTable VoiceLineTable::load(const std::string& linesPath, const std::string& rosterPath) {
    // `auto` copies the array out of the temporary document, which is gone by the end of the line;
    // a reference would dangle.
    const auto roster = readJson(rosterPath).at("fighters");
    const auto lines = readJson(linesPath).at("fighters");
    // Equal sizes are what keep lines[i] in range below, as indexing a constant JSON array is not
    // bounds-checked.
    if (lines.size() != roster.size()) {
        throw std::runtime_error(linesPath + ": " + std::to_string(lines.size()) +
                                 " fighters, the roster has " + std::to_string(roster.size()));
    }
    VoiceLineTable table;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const auto rosterName = roster[i].at("name").get<std::string>();
        const auto& entry = lines[i];
        FighterVoice f;
        f.name = entry.at("name").get<std::string>();
        if (f.name != rosterName) {
            throw std::runtime_error(linesPath + ": entry " + std::to_string(i) + " is '" + f.name +
                                     "', the roster has '" + rosterName + "' there");
        }
        f.voice = entry.at("voice").get<std::string>();
        // A missing setting keeps the default from FighterVoice (pitch 50, speed 165, amplitude
        // 100).
        f.pitch = entry.value("pitch", f.pitch);
        f.speed = entry.value("speed", f.speed);
        f.amplitude = entry.value("amplitude", f.amplitude);
        checkVoice(f);
        f.open = readLine(entry, f.name, "open");
        f.win = readLine(entry, f.name, "win");
        f.lose = readLine(entry, f.name, "lose");
        table.fighters_.push_back(std::move(f));
    }
    return table;
}

} // namespace bb::audio
