// The arena's side walls: when the fight scene starts, two solid boxes are placed just outside
// the left and right edges of what the main camera shows, as tall as the view, so no fighter
// walks, slides or is knocked out of sight. Built once; they do not follow the camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {
class Object;
}

namespace game {

class Borders : public engine::Component {
  public:
    engine::Link<engine::Object> borderOne; ///< not read
    engine::Link<engine::Object> borderTwo; ///< not read
    /// Thickness of each wall in world units, also its depth.
    float colDepth = 4.0f;
    /// Depth at which the walls stand.
    float zPosition = 0.0f;
    /// Half the visible width (x) and height (y), world units.
    engine::Vec2 screenSize;
    engine::Link<engine::Object> topCollider;    ///< not read
    engine::Link<engine::Object> bottomCollider; ///< not read
    engine::Link<engine::Object> leftCollider;
    engine::Link<engine::Object> rightCollider;
    /// The main camera's position when the walls were built.
    engine::Vec3 cameraPos;

    void start() override;

    static void reflect(engine::TypeBuilder<Borders> t);
};

} // namespace game
