// Keyboard and game pad play for the fight, through the very controls a finger uses: each key
// becomes a pointer press on the named on-screen control, at its centre on the screen, so the
// game logic sees exactly what a touch would give (a refused attack, a greyed special button,
// the tutorial counting the press as a tap). Walking needs nothing here: the joystick falls back
// to the "Horizontal" axis of the arrow keys, A/D and the pad's stick.
//
//   jump     Up, W, Space, pad A        pushes the joystick knob straight up while held
//   attack   J, pad X                   taps the attack button
//   special  K, pad Y                   taps the special button
//   block    L, pad shoulders           holds the block button
//   pause    P, pad Start               taps the pause button
//
// Those are the defaults: the player may bind each action to a key and a pad button of their
// own (game/shell/ControlBindings.h).
//
// Escape, BackSpace and pad B pause too, as the fight screen's back action (engine/ui's focus
// navigation), which also answers the pause screen and the quit question.
//
// Two players on one device each have one of these, on their own controls: `side` names the
// half of the keyboard whose keys it plays ("VersusOne", "VersusTwo"), each with the pad
// buttons of its own pad, and `pointerOffset` keeps the two sets of pretend fingers apart.
//
// The pointers carry ids of their own, far above the mouse's 0, the fingers' small numbers and
// the script runner's, so a key never takes over a finger's hold.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "game/fight/ScreenFinger.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class KeyboardControls : public engine::Component {
  public:
    engine::Link<engine::Object> joystick;      ///< the joystick's background
    engine::Link<engine::Object> attackButton;  ///< the attack button
    engine::Link<engine::Object> specialButton; ///< the special-attack button
    engine::Link<engine::Object> blockButton;   ///< the block button
    engine::Link<engine::Object> pauseButton;   ///< the pause/resume button
    /// How long a tapped control shows its pressed look, in seconds: the tap itself is down
    /// and up within one frame. Only the look; the press counts once, when it lands.
    float tapLitSeconds = 0.15f;
    /// Whose keys: "" the player's own bindings, "VersusOne" or "VersusTwo" a half of a
    /// shared keyboard (ControlBindings::Side).
    std::string side;
    /// Added to every pretend finger's id, so a second set never takes the first one's hold.
    int pointerOffset = 0;

    static constexpr int kJumpPointer = 1 << 20;
    static constexpr int kBlockPointer = kJumpPointer + 1;
    static constexpr int kTapPointer = kJumpPointer + 2;

    void start() override;
    /// Turns this frame's keys into pointer events for the next frame.
    void update() override;

    static void reflect(engine::TypeBuilder<KeyboardControls> t);

  private:
    /// The keys of each action: the player's bindings, read again when the store changed.
    struct ActionKeys {
        std::vector<engine::KeyCode> jump;
        std::vector<engine::KeyCode> block;
        std::vector<engine::KeyCode> attack;
        std::vector<engine::KeyCode> special;
        std::vector<engine::KeyCode> pause;
    };
    const ActionKeys& actionKeys();

    bool anyHeld(const std::vector<engine::KeyCode>& keys) const;
    bool anyPressed(const std::vector<engine::KeyCode>& keys) const;
    /// The centre and half size of a control on the screen; false if it is not on screen.
    bool locate(const engine::Link<engine::Object>& control, engine::Vec2& centre,
                engine::Vec2& half) const;
    void tap(const engine::Link<engine::Object>& control, ScreenFinger& finger);

    ScreenFinger jump_{kJumpPointer};
    ScreenFinger block_{kBlockPointer};
    ScreenFinger attack_{kTapPointer};
    ScreenFinger special_{kTapPointer + 1};
    ScreenFinger pause_{kTapPointer + 2};
    ActionKeys keys_;
    bool keysRead_ = false;
    std::uint64_t keysReadAt_ = 0;
};

} // namespace game
