/*
 * Keeps the fill amount within 0..1 and turns the fill method's name into its enum value.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float clamped(float v) {
    // NaN is handled first because every comparison with it is false, so clamp would hand it back.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

} // namespace

float Image::fillAmount() const {
    return clamped(fillAmount_);
}

void Image::setFillAmount(float amount) {
    fillAmount_ = clamped(amount);
}

FillMethod Image::fill() const {
    if (fillMethod == "none") {
        return FillMethod::None;
    }
    if (fillMethod == "horizontal") {
        return FillMethod::Horizontal;
    }
    if (fillMethod == "vertical") {
        return FillMethod::Vertical;
    }
    if (fillMethod == "radial") {
        return FillMethod::Radial;
    }
    // The key holds only the name, so images sharing an unknown one are logged once between them.
    logOnce("image-fill:" + fillMethod, LogLevel::Warning,
            "image on '" + object().name() + "' has unknown fill method '" + fillMethod +
                "'; drawn whole");
    return FillMethod::None;
}

} // namespace engine
