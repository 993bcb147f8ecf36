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

/// Takes a picture of the last drawn frame. The render module provides it.
class Screenshotter {
  public:
    virtual ~Screenshotter() = default;
    /// Writes the last drawn frame as a PNG; false with a reason on failure. Between frames
    /// the game looks as the last frame drew it, except after a frame end that removed objects
    /// or loaded a scene; that frame is only kept once `keepLastFrame` has been asked for.
    virtual bool screenshot(const std::string& file, std::string& error) = 0;
    /// From now on, keep the picture of every frame whose end changes what is shown (a
    /// headless run draws nothing otherwise), so that `screenshot` can write it.
    virtual void keepLastFrame() = 0;
};

} // namespace engine
