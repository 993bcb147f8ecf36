/*
 * Turns the words after the program name into a CommandLine in one left-to-right pass, and holds
 * the help text. Flags set a bool, options with a value take the following word as well, and the
 * word `prefs` hands the rest of the line to the preferences command. The first mistake ends the
 * pass with a message and false, so whatever was stored before it stays in the result. Conflicts
 * between options are checked after the loop, once every option is known, so their order on the
 * line does not matter.
 */
#include "CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

/// A whole number from 0 to `most`, digits only: no sign, no spaces, nothing after it.
bool parseCount(const std::string& s, unsigned long long most, unsigned long long& out) {
    // The digits are checked first because strtoull alone is more lenient: it skips leading
    // spaces, takes a sign (so "-1" would wrap to a huge number) and stops quietly at trailing
    // text such as the "x" of "12x".
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // reject a good number. The check matters for seeds: 18446744073709551616 overflows to
    // ULLONG_MAX, which would still pass `out <= most`.
    errno = 0;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return errno == 0 && out <= most;
}

} // namespace

// Ends with its own newline, since main prints it as it stands: to stdout for --help, to stderr
// below a parse error.
const char* usageText() {
    return "usage: ballotbrawl [options]\n"
           "       ballotbrawl prefs list | get KEY | set KEY int|float|string VALUE | reset "
           "[--yes]\n"
           "\n"
           "options:\n"
           "  --scene NAME      start in this scene instead of the intro\n"
           "  --headless        no window and no sound; fixed frame time (1/60 s)\n"
           "  --frames N        headless: run N frames (after the script, if one is given)\n"
           "  --seed N          seed of the random generator (headless default: 1)\n"
           "  --data-dir DIR    where progress is stored (default: $BALLOTBRAWL_DATA_DIR,\n"
           "                    $XDG_DATA_HOME/ballotbrawl or ~/.local/share/ballotbrawl)\n"
           "  --assets DIR      the asset folder (default: $BALLOTBRAWL_ASSETS, else the one\n"
           "                    installed beside the executable, else the build's own)\n"
           "  --script FILE     run an automation script (see docs/script-format.md)\n"
           "  --dump FILE       write a JSON dump of the game at the end of the run\n"
           "  --screenshot FILE write a PNG of the last frame at the end of the run\n"
           "  --autoplay        the computer plays the player's side\n"
           "  --replay FILE     watch a recorded fight (the last few are kept in the data\n"
           "                    folder's replays/); nothing it does is stored\n"
           "  --help, --version\n";
}

// Expects a fresh `out`, an empty `error` and argc of at least 1. An option given twice keeps its
// last value.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The data folder may come before the prefs command too.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Still names the option after value() has moved `i` on, because `args` does not change
        // size during the loop.
        const std::string& a = args[i];
        // Takes the word after the option and moves the loop's own `i` past it, so that word is
        // not read as an option next. Its look is not checked: `--scene --headless` asks for a
        // scene called "--headless".
        auto value = [&](std::string& into, const char* whenEmpty = nullptr) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            // An empty name would quietly mean the default (the first scene, the usual
            // folders), which is not what was asked for.
            if (into.empty()) {
                error = whenEmpty ? whenEmpty : a + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        // Options before `prefs` have been parsed by now; those after it belong to the command,
        // apart from the data folder. `prefs --data-dir /tmp/x get KEY` leaves "get" and "KEY" in
        // `prefs`.
        if (a == "prefs" && !out.isPrefs) {
            out.isPrefs = true;
            for (std::size_t j = i + 1; j < args.size(); ++j) {
                if (args[j] == "--data-dir" && j + 1 < args.size()) {
                    out.dataDir = args[++j];
                    if (out.dataDir.empty()) {
                        error = "--data-dir needs a folder";
                        return false;
                    }
                } else {
                    out.prefs.push_back(args[j]);
                }
            }
            // Leaves at once, so the replay conflict check below does not apply to a prefs
            // command.
            return true;
        }
        std::string text;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--scene") {
            if (!value(out.scene)) {
                return false;
            }
        } else if (a == "--data-dir") {
            // An empty folder would fall back to the player's own store.
            if (!value(out.dataDir, "--data-dir needs a folder")) {
                return false;
            }
        } else if (a == "--assets") {
            if (!value(out.assetDir)) {
                return false;
            }
        } else if (a == "--script") {
            if (!value(out.script)) {
                return false;
            }
        } else if (a == "--dump") {
            if (!value(out.dump)) {
                return false;
            }
        } else if (a == "--replay") {
            if (!value(out.replay)) {
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) {
                return false;
            }
        } else if (a == "--frames" || a == "--seed") {
            const bool frames = a == "--frames";
            // Frames are counted in an int; a seed takes any 64-bit value.
            const unsigned long long most = frames ? INT_MAX : ULLONG_MAX;
            unsigned long long n = 0;
            // The order counts: value() must fill `text` before parseCount reads it.
            if (!value(text) || !parseCount(text, most, n)) {
                // A message from value() is kept: a final `--frames` reports "needs a value",
                // while `--frames 12x` leaves `error` empty and gets the range, 0 to 2147483647.
                error = error.empty()
                            ? a + " needs a whole number from 0 to " + std::to_string(most)
                            : error;
                return false;
            }
            if (frames) {
                // Lossless, as `n` is at most INT_MAX here, which a long holds on every platform.
                out.frames = static_cast<long>(n);
            } else {
                out.seed = static_cast<std::uint64_t>(n);
            }
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // The replay is the fight's scene and its hands; another scene, a script or the bot would
    // play a fight of their own over it.
    if (!out.replay.empty() && (!out.scene.empty() || !out.script.empty() || out.autoplay)) {
        error = "--replay plays a fight on its own: not with --scene, --script or --autoplay";
        return false;
    }
    return true;
}
