/*
 * Turns presses, drags and focus steps into one stored number between least and 1. All of them end
 * in set, which rounds, clamps, stores and redraws; start only draws what the store holds.
 */
#include "game/menus/OptionSlider.h"

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/shell/PrefTable.h"

#include <algorithm>
#include <cmath>

namespace game {

float OptionSlider::value() const {
    // Missing reads as the key table's value.
    const FloatKey stored = floatKeyNamed(key);
    const float v = prefs::get(engine().store(), stored);
    // NaN is caught first, because clamp's comparisons are false for it and would let it through.
    return std::isnan(v) ? stored.missing : std::clamp(v, least, 1.0f);
}

void OptionSlider::slideTo(const engine::PointerEvent& event) {
    auto* rect = object().getComponent<engine::RectTransform>();
    engine::Vec2 local;
    if (!rect || !engine::RectTransformUtility::screenPointToLocalPointInRectangle(
                     *rect, event.screenPosition, nullptr, local)) {
        return;
    }
    const float width = rect->size().x;
    // Guards the division below. At width 200 and pivot 0.5, a local x of 50 lies 0.75 along; with
    // least 0.2 that gives 0.8.
    if (width <= 0.0f) {
        return;
    }
    // Local x runs from the pivot; the track's left edge is at -pivot * width.
    const float along = std::clamp(local.x / width + rect->pivot.x, 0.0f, 1.0f);
    set(least + along * (1.0f - least));
}

bool OptionSlider::focusStep(int direction) {
    const float by = step > 0.0f ? step : 0.05f;
    set(value() + static_cast<float>(direction) * by);
    return true;
}

void OptionSlider::set(float v) {
    if (step > 0.0f) {
        // Steps count from 0, not from least, so rounding can undershoot and the clamp must
        // follow: with least 0.22 and step 0.05, 0.22 becomes 0.20 and then 0.22 again.
        v = std::round(v / step) * step;
    }
    v = std::clamp(v, least, 1.0f);
    const FloatKey stored = floatKeyNamed(key);
    // Drags within one step write nothing; an absent key is written even when the value equals its
    // default.
    if (std::fabs(v - value()) > 1e-4f || !prefs::has(engine().store(), stored)) {
        prefs::set(engine().store(), stored, v);
    }
    show(v);
}

void OptionSlider::show(float v) {
    // The bar shows the place between least and 1, the readout the value itself: least 0.2 and v
    // 0.6 give half a bar and 60%.
    const float along = least < 1.0f ? (v - least) / (1.0f - least) : 1.0f;
    if (engine::Image* image = fill.get()) {
        image->setFillAmount(along);
    }
    if (engine::RectTransform* k = knob.get()) {
        k->anchorMin.x = along;
        k->anchorMax.x = along;
    }
    if (engine::Text* text = readout.get()) {
        text->text = std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
    }
}

void OptionSlider::reflect(engine::TypeBuilder<OptionSlider> t) {
    t.field("key", &OptionSlider::key)
        .field("least", &OptionSlider::least)
        .field("step", &OptionSlider::step)
        .field("fill", &OptionSlider::fill)
        .field("knob", &OptionSlider::knob)
        .field("readout", &OptionSlider::readout)
        .check(&OptionSlider::checkKey);
}

bool OptionSlider::checkKey(const engine::Component& c, const engine::Assets&, std::string& at,
                            std::string& what) {
    at = "key";
    return checkPrefName(static_cast<const OptionSlider&>(c).key, PrefKind::Float, what);
}

} // namespace game
