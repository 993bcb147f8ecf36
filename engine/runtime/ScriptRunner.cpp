/*
 * Drives a running engine from a text script. `runText` strips comments and passes each remaining
 * line to `runLine`, which splits it into a verb and arguments, checks them, and then queues
 * input, runs frames or inspects the game; the pointer verbs go on to `pointerCommand`. Pressed
 * pointers and the quit flag belong to the runner, so a press on one line can be released by a
 * later one, even in another text run by the same runner.
 */
#include "engine/runtime/ScriptRunner.h"

#include "engine/core/FileRead.h"
#include "engine/core/Object.h"
#include "engine/core/ScreenLocator.h"
#include "engine/runtime/Dump.h"
#include "engine/runtime/Engine.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// `std::stol` stops at the first character it cannot use, so the length check is what refuses
// "12x". It throws on text without a number or out of range, which becomes false here. `out` may
// have been written even when the result is false.
bool parseInt(const std::string& s, long& out) {
    try {
        std::size_t used = 0;
        out = std::stol(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

/// Whether `s` is a plain decimal number: digits with an optional sign, point and exponent.
/// The library's reader also takes hexadecimal ("0x1p3"), "inf" and "nan", which a script
/// written by hand never means.
bool isPlainDecimal(const std::string& s) {
    std::size_t i = 0;
    // Moves `i` past a run of digits and returns how many there were.
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
        }
        return i - from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." and an empty
    // string fail.
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (digits() == 0) {
            return false;
        }
    }
    // Anything left over refuses the text, as the "s" in "1.5s" does.
    return i == s.size();
}

bool parseFloat(const std::string& s, float& out) {
    if (!isPlainDecimal(s)) {
        return false;
    }
    // A well-formed number can still be too large for a float, such as "1e99"; `std::stof` then
    // throws and the result is false.
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

} // namespace

bool ScriptRunner::runFile(const std::filesystem::path& file, std::string& error) {
    // A folder, a FIFO or a device such as /dev/zero would run nothing, wait for ever or fill
    // the memory; a file whose reads fail (/proc/self/mem) would run as an empty script.
    std::string text;
    if (!readWholeFileNamed(file, file_limits::kScript, text, error)) {
        return false;
    }
    return runText(text, file.string(), error);
}

bool ScriptRunner::runText(const std::string& text, const std::string& label, std::string& error) {
    // A screenshot writes the last drawn frame; a headless run keeps its frames only when
    // asked, so it is asked before the first frame of a script that takes any.
    std::istringstream scan(text);
    for (std::string line; std::getline(scan, line);) {
        // Comments are cut here too, so a commented-out screenshot does not count. One request
        // covers the whole script, hence the stop at the first match.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb;
        if (words >> verb && verb == "screenshot") {
            if (auto* shooter = engine_.service<Screenshotter>()) {
                shooter->keepLastFrame();
            }
            break;
        }
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++number;
        // A `#` starts a comment wherever it stands, so no argument in a script can contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        std::string reason;
        if (!runLine(line, reason)) {
            error = label + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
        // Checked after each line because the game may ask to quit during frames a line ran, not
        // only through `quit`. The remaining lines are skipped and the script counts as passed.
        if (quit_ || engine_.quitRequested()) {
            return true;
        }
    }
    return true;
}

bool ScriptRunner::runLine(const std::string& line, std::string& error) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::vector<std::string> args;
    for (std::string w; words >> w;) {
        args.push_back(w);
    }
    // Leaves a usage text in `error` on a wrong count. Callers test it before reading `args`, so a
    // missing argument is never indexed.
    auto expectArgs = [&](std::size_t n, const char* usage) {
        if (args.size() != n) {
            error = std::string("usage: ") + usage;
            return false;
        }
        return true;
    };

    if (verb == "frames") {
        long n = 0;
        // The range is checked before the cast to `int` below. `error` must come in empty, as it
        // does from `runText`: text already in it is taken for the usage message and kept.
        if (!expectArgs(1, "frames N") || !parseInt(args[0], n) || n < 0 || n > kMaxScriptFrames) {
            error = error.empty() ? "frames needs a whole number of frames from 0 to " +
                                        std::to_string(kMaxScriptFrames)
                                  : error;
            return false;
        }
        engine_.runFrames(static_cast<int>(n));
        return true;
    }
    if (verb == "wait") {
        float seconds = 0;
        const float frame = engine_.time().headlessFrameTime;
        // Rounds up to whole frames, with a little slack for float error: a quotient of 6.00001
        // gives 6 frames, 6.2 gives 7. A wrong argument count parses an empty string, which fails
        // and gives -1.
        const double frames = parseFloat(args.size() == 1 ? args[0] : "", seconds)
                                  ? std::ceil(static_cast<double>(seconds) / frame - 1e-4)
                                  : -1.0;
        // `seconds` needs its own test, since a small negative time rounds up to zero frames and
        // would pass the one on `frames`.
        if (!expectArgs(1, "wait SECONDS") || seconds < 0 || frames < 0 ||
            frames > kMaxScriptFrames) {
            error = error.empty() ? "wait needs a decimal number of seconds from 0 to " +
                                        std::to_string(static_cast<long>(kMaxScriptFrames * frame))
                                  : error;
            return false;
        }
        engine_.runFrames(static_cast<int>(frames));
        return true;
    }
    if (verb == "tap" || verb == "press" || verb == "release") {
        if (!expectArgs(1, (verb + " OBJECT").c_str())) {
            return false;
        }
        return pointerCommand(verb, args[0], 0, 0, error);
    }
    if (verb == "drag") {
        float dx = 0, dy = 0;
        if (!expectArgs(3, "drag OBJECT DX DY") || !parseFloat(args[1], dx) ||
            !parseFloat(args[2], dy)) {
            error = error.empty() ? "drag needs two numbers" : error;
            return false;
        }
        return pointerCommand(verb, args[0], dx, dy, error);
    }
    if (verb == "key") {
        if (!expectArgs(2, "key NAME down|up")) {
            return false;
        }
        if (args[1] != "down" && args[1] != "up") {
            error = "key state must be down or up";
            return false;
        }
        engine_.input().queue(
            {args[1] == "down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
             0,
             {},
             args[0]});
        return true;
    }
    if (verb == "focus-lost") {
        // What the window reports when the player switches away or minimises the game.
        if (!expectArgs(0, "focus-lost")) {
            return false;
        }
        engine_.input().releaseAll();
        engine_.input().queue({InputEvent::Type::FocusLost, 0, {}, {}});
        return true;
    }
    if (verb == "expect-scene") {
        if (!expectArgs(1, "expect-scene NAME")) {
            return false;
        }
        if (engine_.activeSceneName() != args[0]) {
            error = "expected scene '" + args[0] + "', the active scene is '" +
                    engine_.activeSceneName() + "'";
            return false;
        }
        return true;
    }
    if (verb == "dump") {
        // The argument check comes first, so a malformed line writes no file.
        return expectArgs(1, "dump FILE") && writeDump(engine_, args[0], error);
    }
    if (verb == "screenshot") {
        if (!expectArgs(1, "screenshot FILE")) {
            return false;
        }
        auto* shooter = engine_.service<Screenshotter>();
        // `runText` passes over a missing screenshotter in its scan; the script fails only when it
        // reaches this line.
        if (!shooter) {
            error = "this run draws nothing to take a screenshot of";
            return false;
        }
        // The result is held back so that the next frame is asked for even when this write fails.
        const bool written = shooter->screenshot(args[0], error);
        shooter->keepLastFrame(); // for the screenshots of later lines
        return written;
    }
    if (verb == "quit") {
        // The runner's own flag records that the script asked to quit, which the engine's flag
        // alone would not tell from the game asking.
        quit_ = true;
        engine_.requestQuit();
        return true;
    }
    error = "unknown command '" + verb + "'";
    return false;
}

bool ScriptRunner::pointerCommand(const std::string& verb, const std::string& target, float dx,
                                  float dy, std::string& error) {
    // A leading slash means a path through the hierarchy; anything else is looked up by name.
    Object* object = !target.empty() && target[0] == '/' ? engine_.world().findPath(target)
                                                         : engine_.world().find(target);
    // This check and the next apply to every pointer verb, so a `release` also needs its object to
    // be shown and on screen.
    if (!object || !object->activeInHierarchy()) {
        error = "no shown object named '" + target + "'";
        return false;
    }
    auto* locator = engine_.service<ScreenLocator>();
    Vec2 centre, half;
    if (!locator || !locator->locate(*object, centre, half)) {
        error = "'" + target + "' is not an on-screen UI element";
        return false;
    }
    Input& input = engine_.input();
    using T = InputEvent::Type;
    if (verb == "release") {
        // Presses are stored under the text the script used, so a release must spell the target as
        // the press did: an object pressed by path is not found by its bare name.
        auto it = heldPointers_.find(target);
        if (it == heldPointers_.end()) {
            error = "'" + target + "' is not being pressed";
            return false;
        }
        // Lifts the pointer where the input has it, not at the object's centre, which may have
        // moved since the press.
        input.queue({T::PointerUp, it->second, input.pointerPosition(it->second), {}});
        heldPointers_.erase(it);
        return true;
    }
    // A second press would overwrite the stored id and leave the first pointer with no way to be
    // released.
    if (heldPointers_.count(target)) {
        error = "'" + target + "' is already being pressed";
        return false;
    }
    // Each press gets its own pointer, as each finger does on a touch screen.
    const int id = nextPointer_++;
    input.queue({T::PointerDown, id, centre, {}});
    if (verb == "tap") {
        // Down and up are queued together and the id is not stored, so a tap needs no `release`.
        input.queue({T::PointerUp, id, centre, {}});
        return true;
    }
    if (verb == "drag") {
        // DX and DY count in half sizes with y pointing up, as the game's UI does; the screen's
        // y points down.
        input.queue({T::PointerMove, id, {centre.x + dx * half.x, centre.y - dy * half.y}, {}});
    }
    // Both `press` and `drag` end here with the pointer still down, until a `release` names the
    // same target.
    heldPointers_[target] = id;
    return true;
}

} // namespace engine
