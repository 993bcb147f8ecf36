// What is drawn over the world's sprites each frame: the UI's canvases. The UI module installs
// it as a service, so drawing never needs to know the UI's types.
#pragma once

namespace engine {

class EngineContext;
class Painter;
struct Screen;

class SceneOverlay {
  public:
    virtual ~SceneOverlay() = default;
    /// Draws the overlay of the running scene onto a screen of `screen`'s size.
    virtual void draw(EngineContext& engine, Painter& painter, const Screen& screen) = 0;
};

} // namespace engine
