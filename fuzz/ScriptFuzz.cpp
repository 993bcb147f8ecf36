// Automation scripts: any text as a script on the main menu. Lines that would run the game
// for more than a few seconds are left out, so one input cannot take minutes; every other
// line runs as the executable's --script would run it.
#include "FuzzTarget.h"
#include "engine/runtime/ScriptRunner.h"

#include <cstdlib>
#include <sstream>

namespace {

/// The script without `frames` and `wait` lines asking for more than 600 frames, and with
/// every file it writes put in the scratch folder.
std::string bounded(const std::string& script) {
    std::istringstream lines(script);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string verb;
        std::string amount;
        words >> verb >> amount;
        if (verb == "dump" || verb == "screenshot") {
            // Written into the scratch folder only, never where the input says.
            out += verb + " " + (fuzzing::scratchFolder() / "out").string() + "\n";
            continue;
        }
        const double limit = verb == "frames" ? 600.0 : verb == "wait" ? 10.0 : -1.0;
        if (limit > 0.0) {
            const double n = std::strtod(amount.c_str(), nullptr);
            if (!(n <= limit)) {
                continue;
            }
        }
        out += line + "\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzzing::engineOnBuiltAssets();
    if (!game.loadSceneNow("FirstScene")) {
        return 0;
    }
    engine::ScriptRunner runner(game);
    std::string error;
    runner.runText(bounded(fuzzing::text(data, size)), "fuzz.txt", error);
    return 0;
}
