// A label that speaks of the device in hand and names the player's own keys: its Text shows
// `touch` while fingers or the mouse played last, `keys` after a key, `pad` after a pad button
// or stick (an empty text keeps the touch one). In `keys` and `pad`, an action's name in
// braces becomes its bound key or pad button as the controls screen writes it, so a rebound
// key shows its new name at once:
//   {"type": "BoundPrompt", "touch": "Tap the fist to punch", "keys": "{attack} to punch",
//    "pad": "{attack} to punch"}
// gives "J to punch" by default, "PAD X to punch" on a pad. A name in braces that is no action
// fails the scene's load.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <string>

namespace game {

class ControlBindings;

class BoundPrompt : public engine::Component {
  public:
    std::string touch;
    std::string keys;
    std::string pad;

    void start() override { show(); }
    void update() override { show(); }

    /// `words` with each "{action}" replaced by that action's key (or, with `onPad`, its pad
    /// button); false, with the first name that is no action in `unknown`.
    static bool fill(const std::string& words, const ControlBindings& bound, bool onPad,
                     std::string& out, std::string& unknown);

    static void reflect(engine::TypeBuilder<BoundPrompt> t);

  private:
    void show();

    engine::InputDevice shownFor_ = engine::InputDevice::Touch;
    std::uint64_t shownAt_ = 0;
    bool shown_ = false;
};

} // namespace game
