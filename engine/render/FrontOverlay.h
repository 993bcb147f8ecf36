// What is drawn over everything else, the UI's canvases included, and belongs to no scene: a
// replay's tag and its controls. The runtime installs it as a service while it has something
// to show, so drawing never needs to know what it is.
#pragma once

namespace engine {

class EngineContext;
class Painter;
struct Screen;

class FrontOverlay {
  public:
    virtual ~FrontOverlay() = default;
    virtual void draw(EngineContext& engine, Painter& painter, const Screen& screen) = 0;
};

} // namespace engine
