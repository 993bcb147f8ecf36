// Clip data: a length, curves that drive values of the animated object or its children over
// time, and events that call methods by name at chosen times. Clips are read from the
// controller files (docs/animation.md) and shared by every animator that uses them.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// What a curve writes on its target object.
enum class CurveProperty { PositionX, PositionY, RotationZ, ScaleX, ScaleY, Shown, Field };

/// The kind of value a curve holds; decides how keys are read and blended.
enum class CurveValueKind {
    Number,  ///< float: linear (or step) between keys
    Flag,    ///< bool: always step
    Colour,  ///< Color: linear per channel (or step)
    Picture, ///< a sprite by name: always step
};

struct CurveKey {
    float time = 0.0f;
    float number = 0.0f; ///< Number keys; Flag keys hold 0 or 1
    Color colour;        ///< Colour keys
    std::string picture; ///< Picture keys: the sprite's name
};

struct AnimationCurve {
    /// Child path from the animated object ("" is the object itself).
    std::string path;
    CurveProperty property = CurveProperty::PositionX;
    /// For Field curves: the registered component type and its field.
    std::string component;
    std::string field;
    CurveValueKind kind = CurveValueKind::Number;
    bool step = false;
    /// Keys in time order; never empty.
    std::vector<CurveKey> keys;
    /// Why a Field curve cannot be bound (unknown type or field); empty when it can.
    std::string unbindableReason;

    /// Index of the last key at or before `time` (the first key before the first key time).
    std::size_t stepIndex(float time) const;
    /// The same, trying first the index found last time (`hint`, updated): a clip played
    /// frame by frame nearly always finds the same key again.
    std::size_t stepIndex(float time, std::size_t& hint) const;
    /// The Number value at `time`, linear between keys unless `step`.
    float numberAt(float time) const;
    float numberAt(float time, std::size_t& hint) const;
    /// The Colour value at `time`, linear per channel unless `step`.
    Color colourAt(float time) const;
    /// "Torso/Arm rotation.z" or "Body SpriteRenderer.sprite", for log lines.
    std::string describe() const;

  private:
    /// The Number value at `time`, whose key is `i`.
    float numberFrom(std::size_t i, float time) const;
};

/// A method called by name on the animated object's components at a time of the clip.
struct ClipEvent {
    float time = 0.0f;
    std::string method;
    ArgKind argKind = ArgKind::None;
    int intArg = 0;
    float floatArg = 0.0f;
    std::string textArg; ///< the string argument, or the sound clip's name
    /// The event's place in its controller file ("/clips/punch/events/0"), for errors.
    std::string where;
};

struct AnimationClip {
    std::string name;
    /// Seconds; always above zero.
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    /// In time order; events of equal time keep their file order.
    std::vector<ClipEvent> events;
};

} // namespace engine
