/*
 * Resolves the curves of a clip against an object tree once, then writes their values for a given
 * time. bind() keeps one target per curve that resolved and one sound slot per event. apply()
 * walks the targets, writes transform and shown curves itself and hands component fields to
 * applyField(). Targets point into the clip's curve list, so the clip must stay alive and
 * unchanged until the next bind(). apply() is const but updates each target's key hint, so one
 * binding must not be applied from two threads at once.
 */
#include "engine/animation/ClipBinding.h"

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {

// Compares the registered type name exactly and passes over components that have no registered
// type. If an object carries two components of the same type, only the first in its list is
// animated.
Component* findComponentOfType(const Object& object, const std::string& typeName) {
    for (const auto& c : object.components()) {
        const ComponentType* type = TypeRegistry::instance().typeOf(*c);
        if (type && type->name == typeName) {
            return c.get();
        }
    }
    return nullptr;
}

/// Whether a field stores the kind of value a curve writes.
bool holds(const FieldInfo& field, CurveValueKind kind) {
    // applyField() casts the field's address by curve kind alone, so the kinds must match exactly:
    // a number curve let through to a Bool field would write a float over a bool.
    switch (kind) {
    case CurveValueKind::Number:
        return field.kind == FieldKind::Float;
    case CurveValueKind::Flag:
        return field.kind == FieldKind::Bool;
    case CurveValueKind::Colour:
        return field.kind == FieldKind::Color;
    case CurveValueKind::Picture:
        return field.kind == FieldKind::Sprite;
    }
    return false;
}

} // namespace

void ClipBinding::bind(const AnimationClip& clip, Object& root, const Assets& assets,
                       const std::string& controllerName) {
    // Clearing first lets the same binding be bound again to another clip or object without
    // keeping old targets.
    targets_.clear();
    eventClips_.clear();
    const std::string where = "animation controller '" + controllerName + "', clip '" + clip.name +
                              "' on '" + root.path() + "': ";
    // The key leaves out the object's path, so several objects with the same fault share one log
    // line, which names the object that was bound first.
    const std::string keyBase = "animation-bind|" + controllerName + "|" + clip.name + "|";
    for (const AnimationCurve& curve : clip.curves) {
        const std::string key = keyBase + curve.describe();
        Target target;
        target.curve = &curve;
        Object* object = root.findPath(curve.path);
        if (!object) {
            logOnce(key, LogLevel::Warning,
                    where + "no child '" + curve.path + "'; curve " + curve.describe() +
                        " skipped");
            continue;
        }
        target.object = object;
        if (curve.property == CurveProperty::Field) {
            if (!curve.unbindableReason.empty()) {
                logOnce(key, LogLevel::Warning,
                        where + curve.unbindableReason + "; curve " + curve.describe() +
                            " skipped");
                continue;
            }
            Component* component = findComponentOfType(*object, curve.component);
            if (!component) {
                logOnce(key, LogLevel::Warning,
                        where + "'" + object->path() + "' has no " + curve.component + "; curve " +
                            curve.describe() + " skipped");
                continue;
            }
            target.component = component;
            // typeOf() needs no null check here, because findComponentOfType() returns only
            // components that have a registered type.
            target.field = TypeRegistry::instance().typeOf(*component)->findField(curve.field);
            if (!target.field || !holds(*target.field, curve.kind)) {
                logOnce(key, LogLevel::Warning,
                        where + curve.component + "." + curve.field +
                            " does not hold the curve's values; curve skipped");
                continue;
            }
        }
        // Each key gets an entry, even when its picture is unknown, so the index from stepIndex()
        // fits both keys and pictures. An empty name keeps `known` true with a null sprite, so
        // that key clears the field. A name that is not found sets `known` to false, and that key
        // leaves the field as it was.
        if (curve.kind == CurveValueKind::Picture) {
            for (const CurveKey& k : curve.keys) {
                PictureKey pic;
                if (!k.picture.empty()) {
                    pic.sprite = assets.sprite(k.picture);
                    pic.known = pic.sprite != nullptr;
                    if (!pic.known) {
                        logOnce(key + "|" + k.picture, LogLevel::Warning,
                                where + "no picture named '" + k.picture + "' (curve " +
                                    curve.describe() + ")");
                    }
                }
                target.pictures.push_back(pic);
            }
        }
        targets_.push_back(std::move(target));
    }
    for (const ClipEvent& event : clip.events) {
        const AudioClip* sound = nullptr;
        if (event.argKind == ArgKind::Clip) {
            sound = assets.clip(event.textArg);
            if (!sound) {
                logOnce(keyBase + "sound|" + event.textArg, LogLevel::Warning,
                        where + "no sound clip named '" + event.textArg + "' for event '" +
                            event.method + "'; it is called without one");
            }
        }
        // Pushed even when null, so that a sound's position equals its event's index in the clip.
        eventClips_.push_back(sound);
    }
}

void ClipBinding::apply(float time) const {
    for (const Target& target : targets_) {
        Object* object = target.object.get();
        // A target whose object is gone is skipped on its own; the other targets are still
        // written.
        if (!object) {
            continue;
        }
        const AnimationCurve& curve = *target.curve;
        Transform& tf = object->transform();
        switch (curve.property) {
        case CurveProperty::PositionX:
            tf.position.x = curve.numberAt(time, target.keyHint);
            break;
        case CurveProperty::PositionY:
            tf.position.y = curve.numberAt(time, target.keyHint);
            break;
        case CurveProperty::RotationZ:
            tf.rotation.z = curve.numberAt(time, target.keyHint);
            break;
        case CurveProperty::ScaleX:
            tf.scale.x = curve.numberAt(time, target.keyHint);
            break;
        case CurveProperty::ScaleY:
            tf.scale.y = curve.numberAt(time, target.keyHint);
            break;
        case CurveProperty::Shown: {
            // Takes the key in force with no blending, and any number other than 0 means shown.
            // The index is used unchecked, so the curve needs at least one key.
            const bool shown = curve.keys[curve.stepIndex(time, target.keyHint)].number != 0.0f;
            // Only on a change: showing an object runs creation steps.
            if (object->activeSelf() != shown) {
                object->setActive(shown);
            }
            break;
        }
        case CurveProperty::Field:
            applyField(target, time);
            break;
        }
    }
}

void ClipBinding::applyField(const Target& target, float time) const {
    Component* component = target.component.get();
    if (!component) {
        return;
    }
    const AnimationCurve& curve = *target.curve;
    // The address is untyped; the casts below are right only because bind() dropped every curve
    // whose kind differs from the field's.
    void* address = target.field->address(*component);
    switch (curve.kind) {
    case CurveValueKind::Number:
        *static_cast<float*>(address) = curve.numberAt(time, target.keyHint);
        break;
    case CurveValueKind::Flag:
        *static_cast<bool*>(address) =
            curve.keys[curve.stepIndex(time, target.keyHint)].number != 0.0f;
        break;
    case CurveValueKind::Colour:
        *static_cast<Color*>(address) = curve.colourAt(time);
        break;
    case CurveValueKind::Picture: {
        const PictureKey& pic = target.pictures[curve.stepIndex(time, target.keyHint)];
        if (pic.known) {
            *static_cast<const Sprite**>(address) = pic.sprite;
        }
        break;
    }
    }
    // The value was written straight through a pointer, so the component has to be told. This runs
    // on every apply, even if the value stayed the same or an unknown picture wrote nothing.
    target.field->notify(*component);
}

const AudioClip* ClipBinding::eventClip(std::size_t index) const {
    // An index past the end gives null, the same answer as for an event without a sound, so
    // callers need no range check.
    return index < eventClips_.size() ? eventClips_[index] : nullptr;
}

} // namespace engine
