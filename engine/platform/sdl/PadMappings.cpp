/*
 * Feeds game pad mapping lines to SDL and tallies how many it took or refused. loadPadMappings
 * picks the sources and hands each one's text to addPadMappings, which cleans, filters and submits
 * it line by line. Order carries the precedence: SDL replaces a pad's earlier mapping with a later
 * one, so the sources must stay in this sequence.
 */
#include "engine/platform/sdl/PadMappings.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

// Stripping "\r" lets files with Windows line endings work. The early return matters: substr from
// npos would throw on a blank line.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

/// A line naming another platform is meant for another machine: not ours to add, not bad.
bool forAnotherPlatform(const std::string& line) {
    const auto at = line.find("platform:");
    if (at == std::string::npos) {
        return false;
    }
    // 9 is the length of "platform:". Without a closing comma the count is huge and substr stops
    // at the line's end.
    const auto start = at + 9;
    const std::string platform = line.substr(start, line.find(',', start) - start);
    return platform != SDL_GetPlatform();
}

void add(PadMappingCount& to, const PadMappingCount& more) {
    to.added += more.added;
    to.bad += more.bad;
}

} // namespace

PadMappingCount addPadMappings(const std::string& text, const std::string& source) {
    PadMappingCount count;
    std::istringstream lines(text);
    std::string raw;
    // Skipped lines are numbered too: a refused line after one comment line is reported as 2.
    for (int number = 1; std::getline(lines, raw); ++number) {
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#' || forAnotherPlatform(line)) {
            continue;
        }
        // SDL returns 1 for a new mapping and 0 for an updated one, so both count as added.
        if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
            ++count.bad;
            const std::string where = source + ":" + std::to_string(number);
            logOnce("pad-mapping:" + where, LogLevel::Warning,
                    "pad mappings: " + where + ": line skipped (" + SDL_GetError() + ")");
        } else {
            ++count.added;
        }
    }
    return count;
}

PadMappingCount loadPadMappings(const std::filesystem::path& assetDir,
                                const std::filesystem::path& dataDir) {
    PadMappingCount count;
    // The second path stays empty without a data folder; joining anyway would name a file in the
    // working directory.
    std::filesystem::path files[2] = {assetDir / "data" / "gamecontrollerdb.txt", {}};
    if (!dataDir.empty()) {
        files[1] = dataDir / "gamecontrollerdb.txt";
    }
    for (const std::filesystem::path& file : files) {
        // With an error code, exists() reports failure as false instead of throwing.
        std::error_code missing;
        if (file.empty() || !std::filesystem::exists(file, missing)) {
            continue;
        }
        std::string text, why;
        if (!readWholeFile(file, file_limits::kData, text, why)) {
            logWarning("pad mappings: " + file.string() + ": " + why);
            continue;
        }
        add(count, addPadMappings(text, file.string()));
    }
    // SDL read the variable when it started, before our files; applied again it wins.
    if (const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG")) {
        add(count, addPadMappings(env, "SDL_GAMECONTROLLERCONFIG"));
    }
    if (count.added > 0 || count.bad > 0) {
        logInfo("pad mappings: " + std::to_string(count.added) + " added, " +
                std::to_string(count.bad) + " skipped");
    }
    return count;
}

} // namespace engine
