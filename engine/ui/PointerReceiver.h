// A mark for components that handle pointer presses themselves (a joystick, a drag area).
// The engine cannot see which components override the pointer calls, so such a component
// says so by also deriving from this; its object then takes the presses over its rectangle
// even without an Image or a Button:
//     class Stick : public engine::Component, public engine::PointerReceiver { ... };
#pragma once

namespace engine {

class PointerReceiver {
  public:
    virtual ~PointerReceiver() = default;
};

} // namespace engine
