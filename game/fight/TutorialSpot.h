// One ring of a tutorial screen, laid around the control (or bar) it explains wherever the
// fight's layout has put that control: mirrored for a left-handed player, scaled with the
// control size, pinned to its corner on any screen width. It can carry the screen's pointing
// hand, whose finger then touches the ring's edge coming in from the screen's middle: one of
// four pictures of the hand, one for each way it can come from.
//
// It is placed at the end of every frame, after the controls' layout for that frame, so the
// ring never lags behind a change of the player's options.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <memory>

namespace engine {
class Object;
class Routine;
struct Sprite;
} // namespace engine

namespace game {

class TutorialSpot : public engine::Component {
  public:
    /// The control or bar the ring goes around.
    engine::Link<engine::Object> target;
    /// The ring's size over the target's, along each axis.
    engine::Vec2 grow{1.2f, 1.2f};
    /// The pointing hand, or none, and its pictures by the way it comes from: the finger tip
    /// is the picture's corner opposite that side (bottom left for a hand from up and right).
    engine::Link<engine::Object> hand;
    const engine::Sprite* handFromUpRight = nullptr;
    const engine::Sprite* handFromUpLeft = nullptr;
    const engine::Sprite* handFromDownRight = nullptr;
    const engine::Sprite* handFromDownLeft = nullptr;

    void start() override;
    /// Lays the ring (and the hand) where the target stands now.
    void place();

    static void reflect(engine::TypeBuilder<TutorialSpot> t);

  private:
    std::shared_ptr<engine::Routine> routine_;
};

} // namespace game
