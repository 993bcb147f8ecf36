// The browser platform: the SDL window is the page's canvas, and the browser calls one frame
// per animation frame (a loop of our own would never hand control back to the page).
#pragma once

#include "engine/platform/PlatformSetup.h"

#include <memory>
#include <string>

namespace engine {

/// Opens the canvas; null with `error` set when the browser gives no drawing context.
std::unique_ptr<Platform> createWebPlatform(Engine& engine, std::string& error);

} // namespace engine
