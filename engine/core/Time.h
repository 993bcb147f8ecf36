// Frame time and elapsed game time.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    /// Seconds covered by the current frame (the fixed step inside physics-step calls).
    float deltaTime = 0.0f;
    /// Seconds between physics steps.
    float fixedDeltaTime = 1.0f / 60.0f;
    /// The frame time used by headless runs, so that every headless run is deterministic.
    float headlessFrameTime = 1.0f / 60.0f;
    /// No frame covers more than this, so a stall or a window drag never makes the game jump.
    float maxDeltaTime = 0.1f;
    /// Game time since the engine started, in seconds: the sum of the frame times.
    double elapsed = 0.0;
    std::uint64_t frameCount = 0;

    float time() const { return static_cast<float>(elapsed); }
};

} // namespace engine
