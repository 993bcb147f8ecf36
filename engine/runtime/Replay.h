// A recorded fight: where it starts (scene, seed, clock, every stored value) and each frame's
// input as the engine applied it. Played back through the same input snapshot, it runs the
// same frames to the same end. The file form is compact (idle frames are run-length coded) and
// is read as untrusted input: every count and length is bounded and the whole is checksummed.
#pragma once

#include "engine/input/Input.h"
#include "engine/storage/Store.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One frame's input: the frame time, the pad's stick, the events applied at its start.
struct ReplayFrame {
    float frameTime = 0.0f;
    float padHorizontal = 0.0f;
    std::vector<InputEvent> events;
};

struct Replay {
    /// The rules the fight was played by (the game's version): another version's replay is
    /// refused rather than played wrongly.
    std::string rules;
    std::string scene;
    /// What the game asked of the scene beyond the stored values (a practice fight), as the
    /// game names it; empty for none.
    std::string mode;
    std::uint64_t seed = 1;
    /// The engine's clock when the scene loaded, so timers round as they did.
    double elapsed = 0.0;
    std::uint64_t frameCount = 0;
    float physicsCarry = 0.0f;
    /// Every stored value when the scene loaded: the choices the fight is built from.
    std::vector<Store::Entry> store;
    std::vector<ReplayFrame> frames;
};

/// Bounds on what a replay may hold; a file past any of them is refused.
struct ReplayLimits {
    static constexpr std::size_t kMaxBytes = 4u << 20;
    static constexpr std::size_t kMaxFrames = 60u * 60u * 60u; ///< an hour at 60 frames a second
    static constexpr std::size_t kMaxEventsPerFrame = 256;
    static constexpr std::size_t kMaxText = 4096;   ///< a name, a key or a stored text
    static constexpr std::size_t kMaxStored = 4096; ///< stored values
    static constexpr std::size_t kMaxKeyNames = 1024;
};

/// What the game asked of a scene beyond the stored values (a practice fight is a flag the
/// options screen raises for the next fight scene): read when a recording starts, set again
/// before its replay loads. The game installs them once per process; none by default.
struct ReplayModeHooks {
    std::function<std::string()> read;
    std::function<void(const std::string&)> apply;
};
ReplayModeHooks& replayModeHooks();

/// The file's bytes.
std::string encodeReplay(const Replay& replay);
/// Reads a replay; false with a reason a player can read when the bytes are damaged, past a
/// bound, or made by other rules than `rules`.
bool decodeReplay(std::string_view bytes, const std::string& rules, Replay& out,
                  std::string& error);

} // namespace engine
