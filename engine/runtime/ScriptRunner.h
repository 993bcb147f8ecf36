// The script runner, for automation and end-to-end tests: a line-based text file with one
// command per line and `#` comments. Input commands queue events for the next frame; only
// `frames` and `wait` advance the game. The format is described in docs/script-format.md.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Engine;

/// The most frames one `frames` or `wait` line may run: 100 days at 60 frames a second, and
/// within what the engine counts frames in.
constexpr long kMaxScriptFrames = 518400000;

class ScriptRunner {
  public:
    explicit ScriptRunner(Engine& engine) : engine_(engine) {}

    /// Runs every line; false with "file:line: reason" in `error` at the first failure.
    bool runFile(const std::filesystem::path& file, std::string& error);
    bool runText(const std::string& text, const std::string& label, std::string& error);
    /// Whether the script ended with `quit`.
    bool quitRequested() const { return quit_; }

    /// Runs one command line (no comments); false with a reason.
    bool runLine(const std::string& line, std::string& error);

  private:
    bool pointerCommand(const std::string& verb, const std::string& target, float dx, float dy,
                        std::string& error);

    Engine& engine_;
    std::map<std::string, int> heldPointers_; ///< object name → pointer id pressed on it
    int nextPointer_ = 0;
    bool quit_ = false;
};

} // namespace engine
