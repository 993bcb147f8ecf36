// Turns its object at a steady rate: the demo scene's moving part, and a handy test subject.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class Rotator : public Component {
  public:
    /// Degrees per second, counter-clockwise.
    float degreesPerSecond = 90.0f;
    /// Frame steps seen so far.
    int frames = 0;

    void update() override;
    /// Reverses the direction (a named method, for buttons and delayed calls).
    void reverse() { degreesPerSecond = -degreesPerSecond; }

    static void reflect(TypeBuilder<Rotator> t) {
        t.field("degreesPerSecond", &Rotator::degreesPerSecond)
            .field("frames", &Rotator::frames)
            .method("reverse", &Rotator::reverse);
    }
};

} // namespace engine
