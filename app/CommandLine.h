// The executable's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::string scene; ///< empty: the start scene from assets/data/startup.json
    bool headless = false;
    std::optional<long> frames; ///< headless: frames to run (after the script, if any)
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string assetDir;
    std::string script;
    std::string dump;
    std::string screenshot;
    std::string replay; ///< a replay file to play instead of the game's start
    bool autoplay = false;
    bool help = false;
    bool version = false;
    /// `prefs …` arguments, when the first argument is "prefs".
    std::vector<std::string> prefs;
    bool isPrefs = false;
};

/// Parses argv; false with a message for the user on a bad command line.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);

/// The --help text.
const char* usageText();
