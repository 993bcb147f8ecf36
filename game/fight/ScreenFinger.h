// A pretend finger on the on-screen controls, for the keyboard and pad and for the autoplay
// bot: a pointer id of its own whose presses, drags and releases go into the engine's input
// queue, so the on-screen controls receive them through the same
// routing a touch takes (next frame, in arrival order). It remembers whether it is down and
// where, so a release lands where the finger last was and a press is never sent twice.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Input;
}

namespace game {

class ScreenFinger {
  public:
    explicit ScreenFinger(int pointerId) : id_(pointerId) {}

    /// Puts the finger down at a screen point; nothing if it is already down.
    void press(engine::Input& input, engine::Vec2 at);
    /// Slides a finger that is down to a screen point; nothing if it is up.
    void moveTo(engine::Input& input, engine::Vec2 at);
    /// Lifts the finger where it is; nothing if it is up.
    void release(engine::Input& input);
    /// Down and up at a point within one frame: a tap. A finger that was down lifts first.
    void tap(engine::Input& input, engine::Vec2 at);
    /// Forgets a hold the input has dropped on its own (the window lost focus).
    void forget() { down_ = false; }

    bool down() const { return down_; }
    engine::Vec2 position() const { return at_; }
    int pointerId() const { return id_; }

  private:
    int id_;
    bool down_ = false;
    engine::Vec2 at_;
};

} // namespace game
