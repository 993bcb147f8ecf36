// What the drawing draws into: an SDL renderer, either the window's or an offscreen one, with
// the logical size of the game's screen. Provided as a service by the platform backend.
#pragma once

struct SDL_Renderer;

namespace engine {

class RenderTarget {
  public:
    virtual ~RenderTarget() = default;
    virtual SDL_Renderer* renderer() = 0;
    /// The game's logical screen in pixels (the window is letterboxed around it).
    virtual int width() const = 0;
    virtual int height() const = 0;
};

} // namespace engine
