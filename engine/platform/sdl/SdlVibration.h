// Vibration on SDL: a short rumble on the game pad being played with, else on the first
// haptic device (a phone's motor); on a machine with neither, nothing happens.
#pragma once

#include "engine/services/Vibration.h"

#include <cstdint>

struct _SDL_Haptic;

namespace engine {

class SdlVibration : public Vibration {
  public:
    /// Rumble length, long enough to feel and short enough not to blur two hits together.
    static constexpr std::uint32_t kMilliseconds = 150;

    ~SdlVibration() override;
    void vibrate() override;

  private:
    /// Rumbles an open game pad; false if none is open or it cannot rumble.
    static bool rumblePad();
    /// Rumbles the first haptic device, opened on first use; false if there is none.
    bool rumbleHaptic();

    _SDL_Haptic* haptic_ = nullptr;
    bool hapticTried_ = false;
};

} // namespace engine
