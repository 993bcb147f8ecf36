// The on-screen stick the player walks and jumps with: a background image whose first child is
// the knob. The finger's position over the background becomes `inputVector` (x sideways, z up,
// length at most 1), the knob follows the finger, and the player's fighter reads a digital
// horizontal direction and a jump request from it.
//
// The knob must not take pointers itself (its Image has `raycastTarget` false): pointer events
// go to the object that takes the press, so a knob that took them would hide them from the
// stick.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerReceiver.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace game {

class JoyStick : public engine::Component, public engine::PointerReceiver {
  public:
    engine::Link<engine::Image> backgroundimage; ///< own image: the area the finger moves over
    engine::Link<engine::Image> JoyStickImage;   ///< the first child's image: the knob
    /// x sideways, z up, y always 0; (0, 0, 0) when released.
    engine::Vec3 inputVector;
    /// Where the background's picture draws its ring, as a fraction of the background's half
    /// size, and the radius of the knob's disc as a fraction of the knob's half size. The drawn
    /// knob stops with its disc inside the ring; `inputVector` still reaches the rim. With the
    /// defaults (1 and 0) the knob's centre follows the finger to the rim.
    float ringRadius = 1.0f;
    float knobRadius = 0.0f;
    /// The keys (and pad buttons) that walk this stick's fighter when no finger pushes it
    /// sideways. Empty, the engine's "Horizontal" axis walks it (arrows, A/D, the pad): the one
    /// player's stick. Two players on one device each walk on their own half.
    std::vector<std::string> walkLeft;
    std::vector<std::string> walkRight;
    /// Whether this stick registers as `instance`: the second player's stick does not, so the
    /// first player's fighter and everything that follows the one stick keep theirs.
    bool shared = true;
    /// The joystick of the running fight scene; empty once it is gone.
    static engine::Link<JoyStick> instance;

    void awake() override;
    void start() override;
    /// Leans the knob the way the keys or the pad walk while no finger pushes it sideways.
    void update() override;
    void onPointerDown(const engine::PointerEvent& event) override;
    void onDrag(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;

    /// -1 or +1 for any sideways deflection; with the knob centred sideways, the engine's
    /// "Horizontal" axis (keys or game pad).
    float Horizontal() const;
    /// The jump request: the knob pushed almost to the rim, almost straight up.
    bool Vertical() const;
    /// Drops the knob's upward part on landing, so a knob still held up does not jump again.
    void OnGroundReset();

    static void reflect(engine::TypeBuilder<JoyStick> t);

  private:
    /// Walking without a finger: the walking keys when the stick has its own, else the axis.
    float keysHorizontal() const;
    engine::RectTransform* backgroundRect() const;
    /// Puts the knob at the point of the background that `inputVector` names, held back so
    /// that its disc stays inside the ring.
    void placeKnob(engine::Vec2 deflection);

    /// The knob leans for walking by keys or pad.
    bool shownWalking_ = false;
    std::vector<engine::KeyCode> leftCodes_;
    std::vector<engine::KeyCode> rightCodes_;
};

} // namespace game
