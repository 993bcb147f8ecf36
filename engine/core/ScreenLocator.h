// Where a UI object is on the screen. The UI module provides it, so that scripts and the
// autoplay bot can press on-screen controls through the same pointer path a player uses.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

class Object;

class ScreenLocator {
  public:
    virtual ~ScreenLocator() = default;
    /// The centre and half size of the object's rectangle in screen pixels; false if the
    /// object is not a UI element.
    virtual bool locate(const Object& object, Vec2& centre, Vec2& halfSize) = 0;
};

/// Takes a picture of the current frame. The render module provides it.
class Screenshotter {
  public:
    virtual ~Screenshotter() = default;
    /// Writes the last drawn frame as a PNG; false with a reason on failure.
    virtual bool screenshot(const std::string& file, std::string& error) = 0;
};

} // namespace engine
