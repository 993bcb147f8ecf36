// Drives every animator once per frame, after all frame steps, so parameters set in any
// component's frame step or physics step of this frame are seen whatever the component order.
#pragma once

#include "engine/animation/ControllerLibrary.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AnimationSystem : public EngineSystem {
  public:
    /// Advances the started animators of shown objects by the frame time, in creation order.
    void afterUpdate(EngineContext& engine) override;
    /// The controllers read so far; kept across scene loads.
    ControllerLibrary& controllers() { return controllers_; }

  private:
    ControllerLibrary controllers_;
};

} // namespace engine
