#include "engine/platform/sdl/SdlVibration.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <string>

namespace engine {

SdlVibration::~SdlVibration() {
    if (haptic_) {
        SDL_HapticClose(haptic_);
    }
}

void SdlVibration::vibrate() {
    // The pad first: someone playing with a pad holds it, not the device's own motor.
    if (!rumblePad()) {
        rumbleHaptic();
    }
}

bool SdlVibration::rumblePad() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        // Only pads the window has opened; this never opens one itself.
        SDL_GameController* pad =
            SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad && SDL_GameControllerRumble(pad, 0xC000, 0xC000, kMilliseconds) == 0) {
            return true;
        }
    }
    return false;
}

bool SdlVibration::rumbleHaptic() {
    if (!hapticTried_) {
        hapticTried_ = true;
        if (SDL_WasInit(SDL_INIT_HAPTIC) && SDL_NumHaptics() > 0) {
            haptic_ = SDL_HapticOpen(0);
            if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
                logInfo(std::string("the haptic device cannot rumble: ") + SDL_GetError());
                SDL_HapticClose(haptic_);
                haptic_ = nullptr;
            }
        }
    }
    return haptic_ && SDL_HapticRumblePlay(haptic_, 0.75f, kMilliseconds) == 0;
}

} // namespace engine
