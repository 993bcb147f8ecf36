// A label that speaks of the device in hand: its Text shows `touch` while fingers (or the
// mouse, unless `mouse` is set) played last, `keys` after a key, `pad` after a pad button or
// stick. An empty text keeps the touch one.
//   {"type": "DevicePrompt", "touch": "Tap play to go on", "keys": "Press P to go on",
//    "pad": "Press Start to go on"}
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>

namespace engine {

class DevicePrompt : public Component {
  public:
    std::string touch;
    std::string mouse;
    std::string keys;
    std::string pad;

    void start() override { show(); }
    void update() override { show(); }

    static void reflect(TypeBuilder<DevicePrompt> t) {
        t.field("touch", &DevicePrompt::touch)
            .field("mouse", &DevicePrompt::mouse)
            .field("keys", &DevicePrompt::keys)
            .field("pad", &DevicePrompt::pad);
    }

  private:
    void show();
};

} // namespace engine
