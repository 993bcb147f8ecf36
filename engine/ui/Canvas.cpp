/*
 * Works out how many pixels a canvas unit takes and, from that, how many units the screen holds.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::scaleFactor(const Screen& screen) const {
    if (!screen.hasArea()) {
        return 0.0f;
    }
    // A missing reference side falls back to "one canvas unit per pixel" along that side.
    const float refW =
        referenceResolution.x > 0.0f ? referenceResolution.x : static_cast<float>(screen.width);
    const float refH =
        referenceResolution.y > 0.0f ? referenceResolution.y : static_cast<float>(screen.height);
    // Blending logarithms blends ratios: for a 960x1080 screen and a 1920x1080 reference these are
    // -1 and 0, so a match of 0.5 gives 2^-0.5, about 0.71.
    const float byWidth = std::log2(static_cast<float>(screen.width) / refW);
    const float byHeight = std::log2(static_cast<float>(screen.height) / refH);
    const float m = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 1.0f;
    return std::exp2(byWidth + (byHeight - byWidth) * m);
}

Vec2 Canvas::size(const Screen& screen) const {
    const float k = scaleFactor(screen);
    // A zero scale gives a zero size instead of a division by zero.
    return k > 0.0f ? screen.size() * (1.0f / k) : Vec2{};
}

} // namespace engine
