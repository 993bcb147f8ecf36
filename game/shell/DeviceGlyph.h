// The key cap or pad button of one action, shown for the device in hand: after a key the
// `keyCap` object shows with the bound key's name on its label, after a pad button the
// `padButton` object with the pad button's (without the "PAD" the prompts put before it),
// and on touch neither. The names follow the player's bindings, so a rebound key shows its
// new cap at once. `touchPicture`, if set, is the touch's own picture of the step (the hand
// that taps the control): it shows on touch and the mouse only, where the cap would be.
//   {"type": "DeviceGlyph", "action": "jump", "keyCap": "/Card/KeyCap",
//    "padButton": "/Card/PadButton", "touchPicture": "/Card/Hand"}
// A glyph of the menus' own keys, which no binding moves, names them instead of an action:
//   {"type": "DeviceGlyph", "key": "return", "pad": "pad_a", "keyCap": …, "padButton": …}
// A name that is no action, no key or no pad button fails the scene's load.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <string>

namespace engine {
class Object;
}

namespace game {

class DeviceGlyph : public engine::Component {
  public:
    std::string action; ///< a bindable action ("jump"), or empty for `key` and `pad`
    std::string key;    ///< without an action: the key shown, as the window names it ("return")
    std::string pad;    ///< without an action: the pad button shown ("pad_a")
    engine::Link<engine::Object> keyCap;       ///< a key cap picture with a label
    engine::Link<engine::Object> padButton;    ///< a pad button picture with a label
    engine::Link<engine::Object> touchPicture; ///< optional: shown on touch and mouse only

    void start() override { show(); }
    void update() override { show(); }

    static void reflect(engine::TypeBuilder<DeviceGlyph> t);

  private:
    void show();

    engine::InputDevice shownFor_ = engine::InputDevice::Touch;
    std::uint64_t shownAt_ = 0;
    bool shown_ = false;
};

} // namespace game
