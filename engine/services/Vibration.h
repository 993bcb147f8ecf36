// The device's vibration motor (a short buzz on a heavy hit).
#pragma once

namespace engine {

class Vibration {
  public:
    virtual ~Vibration() = default;
    /// One short vibration; devices without a motor do nothing.
    virtual void vibrate() = 0;
};

} // namespace engine
