// The desktop platform: the SDL window with the intro film decoded by FFmpeg into it.
#pragma once

#include "engine/platform/PlatformSetup.h"

#include <memory>
#include <string>

namespace engine {

/// Opens the window; null with `error` set when there is no display to open it on.
std::unique_ptr<Platform> createSdlWindowPlatform(Engine& engine, std::string& error);

} // namespace engine
