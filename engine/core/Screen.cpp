#include "engine/core/Screen.h"

#include "engine/core/EngineContext.h"

#include <algorithm>
#include <cmath>

namespace engine {

Screen screenForWindow(int width, int height) {
    // The layouts are made for 16:9 and checked up to 21:9; the height stays at 720 so the
    // canvases, the camera's view height and the pictures' sharpness never change with it.
    constexpr int kHeight = 720;
    constexpr int kNarrowest = 1280; // 16:9
    constexpr int kWidest = 1680;    // 21:9
    Screen screen;
    if (width <= 0 || height <= 0) {
        return screen;
    }
    // A window sized to 16:9 in whole pixels is a pixel or two off; it gets the 16:9 screen
    // the layouts were drawn for rather than a stretch nobody would see.
    constexpr double kSnap = 0.01;
    double wide = std::round(kHeight * static_cast<double>(width) / height);
    if (std::abs(wide - kNarrowest) <= kNarrowest * kSnap) {
        wide = kNarrowest;
    }
    screen.height = kHeight;
    screen.width = static_cast<int>(std::clamp(wide, double{kNarrowest}, double{kWidest}));
    return screen;
}

const Screen& screenOf(const EngineContext& engine) {
    static const Screen fallback;
    const Screen* screen = engine.service<Screen>();
    return screen ? *screen : fallback;
}

} // namespace engine
