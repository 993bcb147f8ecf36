#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

const char* propertyName(CurveProperty property) {
    switch (property) {
    case CurveProperty::PositionX:
        return "position.x";
    case CurveProperty::PositionY:
        return "position.y";
    case CurveProperty::RotationZ:
        return "rotation.z";
    case CurveProperty::ScaleX:
        return "scale.x";
    case CurveProperty::ScaleY:
        return "scale.y";
    case CurveProperty::Shown:
        return "shown";
    case CurveProperty::Field:
        return "field";
    }
    return "?";
}

float mix(float a, float b, float f) {
    return a + (b - a) * f;
}

} // namespace

std::size_t AnimationCurve::stepIndex(float time) const {
    // The first key whose time is after `time`; the one before it is in force.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const CurveKey& k) { return t < k.time; });
    // With keys at 0, 1 and 2, time 1 finds the key at 2 and returns index 1, while time -0.5
    // finds the first key and returns 0. Among keys of equal time the last one wins.
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

std::size_t AnimationCurve::stepIndex(float time, std::size_t& hint) const {
    // The hint is the answer when its key is at or before `time` (or it is the first key) and
    // the next is after it (or there is none): exactly what the search would find.
    const std::size_t h = hint;
    if (h < keys.size() && (h == 0 || keys[h].time <= time) &&
        (h + 1 == keys.size() || time < keys[h + 1].time)) {
        return h;
    }
    hint = stepIndex(time);
    return hint;
}

float AnimationCurve::numberAt(float time) const {
    return numberFrom(stepIndex(time), time);
}

float AnimationCurve::numberAt(float time, std::size_t& hint) const {
    return numberFrom(stepIndex(time, hint), time);
}

float AnimationCurve::numberFrom(std::size_t i, float time) const {
    if (step || i + 1 >= keys.size() || time <= keys[i].time) {
        return keys[i].number;
    }
    const CurveKey& a = keys[i];
    const CurveKey& b = keys[i + 1];
    const float span = b.time - a.time;
    return span > 0.0f ? mix(a.number, b.number, (time - a.time) / span) : b.number;
}

Color AnimationCurve::colourAt(float time) const {
    const std::size_t i = stepIndex(time);
    if (step || i + 1 >= keys.size() || time <= keys[i].time) {
        return keys[i].colour;
    }
    const Color& a = keys[i].colour;
    const Color& b = keys[i + 1].colour;
    const float span = keys[i + 1].time - keys[i].time;
    const float f = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
    return {mix(a.r, b.r, f), mix(a.g, b.g, f), mix(a.b, b.b, f), mix(a.a, b.a, f)};
}

std::string AnimationCurve::describe() const {
    const std::string where = path.empty() ? "(self)" : path;
    if (property == CurveProperty::Field) {
        return where + " " + component + "." + field;
    }
    return where + " " + propertyName(property);
}

} // namespace engine
