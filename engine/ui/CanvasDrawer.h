// Draws the UI's canvases over the world, through the renderer's painter: canvases by sorting
// order, each one's tree in scene order, a nested canvas in its own turn. A button tints the
// pictures of its own object.
#pragma once

#include "engine/render/SceneOverlay.h"

namespace engine {

class CanvasDrawer : public SceneOverlay {
  public:
    void draw(EngineContext& engine, Painter& painter, const Screen& screen) override;
};

} // namespace engine
