// Finds UI objects on the screen for scripts and the autoplay bot, which then press them
// through the same pointer routing a finger goes through.
#pragma once

#include "engine/core/ScreenLocator.h"

namespace engine {

class EngineContext;

class UiScreenLocator : public ScreenLocator {
  public:
    explicit UiScreenLocator(const EngineContext& engine) : engine_(engine) {}

    /// The centre and half size of the object's screen rectangle; false unless the object has
    /// a RectTransform under a canvas (or is a canvas).
    bool locate(const Object& object, Vec2& centre, Vec2& halfSize) override;

  private:
    const EngineContext& engine_;
};

} // namespace engine
