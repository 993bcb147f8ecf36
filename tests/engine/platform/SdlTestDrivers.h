// The SDL drivers the platform tests run on: no display and no sound card needed. ctest sets
// them for the whole run; a test binary started by hand sets them itself before SDL starts,
// unless the developer chose others (SDL_AUDIODRIVER=disk to listen to what was mixed).
#pragma once

#include <cstdlib>

namespace testing_support {

inline void useHeadlessSdlDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

} // namespace testing_support
