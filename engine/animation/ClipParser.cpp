// Reads the clips of a controller file: curves with their keys and events with their
// arguments. Field curves are checked against the registered component types here, so a wrong
// value in a key is a data error; a type or field that is not registered at all is not an
// error of the file (the module that registers it may not be part of this build) and is
// reported once when an animator tries to bind it.
#include "engine/animation/AnimationJson.h"
#include "engine/core/DataJson.h"
#include "engine/core/Reflection.h"

#include <algorithm>

namespace engine::animation_json {
namespace {

struct PropertyName {
    const char* name;
    CurveProperty property;
};

// The property names a file may use. Field is absent because a file chooses it through "component"
// and "field" instead.
constexpr PropertyName kProperties[] = {
    {"position.x", CurveProperty::PositionX}, {"position.y", CurveProperty::PositionY},
    {"rotation.z", CurveProperty::RotationZ}, {"scale.x", CurveProperty::ScaleX},
    {"scale.y", CurveProperty::ScaleY},       {"shown", CurveProperty::Shown},
};

CurveProperty propertyByName(const std::string& name, const std::string& where) {
    for (const auto& p : kProperties) {
        if (name == p.name) {
            return p.property;
        }
    }
    // No value is returned after this call, so fail must not come back.
    fail(where, "unknown property '" + name +
                    "' (position.x, position.y, rotation.z, scale.x, scale.y or shown; "
                    "other values through \"component\" and \"field\")");
}

/// Sets the curve's value kind from its target; Field curves look at the registered type.
void decideKind(AnimationCurve& curve, const std::string& where) {
    if (curve.property == CurveProperty::Shown) {
        curve.kind = CurveValueKind::Flag;
        return;
    }
    if (curve.property != CurveProperty::Field) {
        curve.kind = CurveValueKind::Number;
        return;
    }
    const ComponentType* type = TypeRegistry::instance().find(curve.component);
    const FieldInfo* field = type ? type->findField(curve.field) : nullptr;
    // An unregistered type or field leaves the kind undecided and records why. parseCurve then
    // skips the key values, and ClipBinding::bind logs the reason.
    if (!type) {
        curve.unbindableReason = "no component type named '" + curve.component + "'";
        return;
    }
    if (!field) {
        curve.unbindableReason = curve.component + " has no field '" + curve.field + "'";
        return;
    }
    switch (field->kind) {
    case FieldKind::Float:
        curve.kind = CurveValueKind::Number;
        return;
    case FieldKind::Bool:
        curve.kind = CurveValueKind::Flag;
        return;
    case FieldKind::Color:
        curve.kind = CurveValueKind::Colour;
        return;
    case FieldKind::Sprite:
        curve.kind = CurveValueKind::Picture;
        return;
    // Type and field are both registered here, so a kind that curves cannot drive is an error in
    // the file, unlike the two cases above.
    default:
        fail(where + "/field", curve.component + "." + curve.field + " is a " +
                                   fieldKindName(field->kind) +
                                   " field; curves drive float, bool, colour and picture fields");
    }
}

// The curve's kind selects how the value is read, so decideKind must have run before.
void readKeyValue(AnimationCurve& curve, CurveKey& key, const json& v, const std::string& where) {
    switch (curve.kind) {
    case CurveValueKind::Number:
        key.number = readNumber(v, where);
        return;
    case CurveValueKind::Flag:
        // Stored as a number, so flags share the numeric slot of the key; ClipBinding reads
        // anything but 0 as true.
        key.number = readFlag(v, where) ? 1.0f : 0.0f;
        return;
    case CurveValueKind::Colour:
        key.colour = readColour(v, where);
        return;
    case CurveValueKind::Picture:
        // null clears the picture; a name is looked up when an animator binds the clip.
        key.picture = v.is_null() ? std::string() : readText(v, where);
        return;
    }
}

// Without a mode the kind decides: bools and pictures step, numbers and colours do not. Naming
// "step" is accepted for every kind.
void readInterpolation(AnimationCurve& curve, const json& v, const std::string& where) {
    const bool discrete =
        curve.kind == CurveValueKind::Flag || curve.kind == CurveValueKind::Picture;
    curve.step = discrete;
    if (v.is_null()) {
        return;
    }
    const std::string mode = readText(v, where);
    if (mode == "step") {
        curve.step = true;
    } else if (mode != "linear") {
        fail(where, "expected \"linear\" or \"step\"");
    } else if (discrete && curve.unbindableReason.empty()) {
        // Refused only when the kind is known. For an unregistered field it was not decided, so
        // "linear" is let through.
        fail(where, "bool and picture values can only step");
    }
}

// The order of the steps matters: the target decides the kind, and the kind decides which
// interpolation and which key values are valid.
AnimationCurve parseCurve(const json& v, float length, const std::string& where) {
    expectObject(v, where, {"path", "property", "component", "field", "interpolation", "keys"});
    AnimationCurve curve;
    if (v.contains("path")) {
        curve.path = readText(v.at("path"), where + "/path");
    }
    const bool byProperty = v.contains("property");
    const bool byField = v.contains("component") || v.contains("field");
    // Equal means that both or neither were given. A "component" without a "field" gets past this
    // test and fails at the required "field" below.
    if (byProperty == byField) {
        fail(where, "a curve names either a \"property\" or a \"component\" and \"field\"");
    }
    if (byProperty) {
        curve.property =
            propertyByName(readText(v.at("property"), where + "/property"), where + "/property");
    } else {
        curve.property = CurveProperty::Field;
        curve.component = readText(required(v, "component", where), where + "/component");
        curve.field = readText(required(v, "field", where), where + "/field");
    }
    decideKind(curve, where);
    // A null value stands for a missing "interpolation"; an explicit null in the file is treated
    // the same way.
    const json none;
    readInterpolation(curve, v.contains("interpolation") ? v.at("interpolation") : none,
                      where + "/interpolation");

    const json& keys = required(v, "keys", where);
    if (!keys.is_array() || keys.empty()) {
        fail(where + "/keys", "expected a non-empty list of [time, value] keys");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = where + "/keys/" + std::to_string(i);
        const json& k = keys[i];
        if (!k.is_array() || k.size() != 2) {
            fail(at, "expected a key [time, value]");
        }
        CurveKey key;
        key.time = readNumber(k[0], at + "/0");
        // Both ends count as inside: in a 1.5 s clip, 0 and 1.5 are accepted and 1.6 fails.
        if (key.time < 0.0f || key.time > length) {
            fail(at + "/0", "key time outside the clip (0 to " + std::to_string(length) + ")");
        }
        // Only a step back in time is refused, so two keys may share a time. Curve keys are not
        // sorted later, unlike events, so the file must give them in order.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) {
            fail(at + "/0", "keys must be in time order");
        }
        // Without a known kind the form of the value cannot be judged, so only the key's time is
        // kept.
        if (curve.unbindableReason.empty()) {
            readKeyValue(curve, key, k[1], at + "/1");
        }
        curve.keys.push_back(std::move(key));
    }
    return curve;
}

ClipEvent parseEvent(const json& v, float length, const std::string& where) {
    expectObject(v, where, {"time", "method", "int", "float", "string", "clip"});
    ClipEvent event;
    // Recorded before parseClip sorts the events, so the index in this path stays the one in the
    // file and later messages point at the right entry.
    event.where = where;
    event.time = readNumber(required(v, "time", where), where + "/time");
    if (event.time < 0.0f || event.time > length) {
        fail(where + "/time", "event time outside the clip (0 to " + std::to_string(length) + ")");
    }
    event.method = readText(required(v, "method", where), where + "/method");
    // Each argument key is tested on its own and counted, so an event with two of them is rejected
    // instead of the last one silently winning.
    int arguments = 0;
    if (v.contains("int")) {
        ++arguments;
        if (std::string why; !readDataInt(v.at("int"), event.intArg, why)) {
            fail(where + "/int", why);
        }
        event.argKind = ArgKind::Int;
    }
    if (v.contains("float")) {
        ++arguments;
        event.argKind = ArgKind::Float;
        event.floatArg = readNumber(v.at("float"), where + "/float");
    }
    if (v.contains("string")) {
        ++arguments;
        event.argKind = ArgKind::String;
        event.textArg = readText(v.at("string"), where + "/string");
    }
    if (v.contains("clip")) {
        ++arguments;
        event.argKind = ArgKind::Clip;
        // Shares textArg with "string"; argKind tells the two apart, and the sound is looked up
        // when the clip is bound.
        event.textArg = readText(v.at("clip"), where + "/clip");
    }
    if (arguments > 1) {
        fail(where, "an event takes at most one of \"int\", \"float\", \"string\", \"clip\"");
    }
    return event;
}

} // namespace

// The length is read and checked first because the times of curve keys and events are held against
// it.
AnimationClip parseClip(const json& v, const std::string& name, const std::string& where) {
    expectObject(v, where, {"length", "loop", "curves", "events"});
    AnimationClip clip;
    clip.name = name;
    clip.length = readNumber(required(v, "length", where), where + "/length");
    // The negated comparison also refuses NaN. Playback divides by the length, so zero must not
    // get through.
    if (!(clip.length > 0.0f)) {
        fail(where + "/length", "a clip's length must be above zero seconds");
    }
    if (v.contains("loop")) {
        clip.loop = readFlag(v.at("loop"), where + "/loop");
    }
    if (v.contains("curves")) {
        const json& curves = v.at("curves");
        if (!curves.is_array()) {
            fail(where + "/curves", "expected a list of curves");
        }
        for (std::size_t i = 0; i < curves.size(); ++i) {
            clip.curves.push_back(
                parseCurve(curves[i], clip.length, where + "/curves/" + std::to_string(i)));
        }
    }
    if (v.contains("events")) {
        const json& events = v.at("events");
        if (!events.is_array()) {
            fail(where + "/events", "expected a list of events");
        }
        for (std::size_t i = 0; i < events.size(); ++i) {
            clip.events.push_back(
                parseEvent(events[i], clip.length, where + "/events/" + std::to_string(i)));
        }
        // Animator::fireEvents calls events in list order, so they have to be in time order. The
        // sort is stable: two events at 0.5 s keep their order from the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
}

} // namespace engine::animation_json
