// The real platform: an SDL2 window with an accelerated renderer (software where there is
// none), the event pump feeding the engine's input, full screen on F11 and Alt+Enter, and the
// frame pacing of the game loop.
#pragma once

#include "engine/platform/PlatformSetup.h"

#include <memory>
#include <string>

namespace engine {

/// Opens the window; null with `error` set when there is no display to open it on.
std::unique_ptr<Platform> createSdlWindowPlatform(Engine& engine, std::string& error);

} // namespace engine
