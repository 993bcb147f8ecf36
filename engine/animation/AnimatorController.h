// A controller: the parameters game code sets, the states with their clips, and the
// transitions between states. Read once from animations/<name>.json and shared, read-only,
// by every animator that names it.
#pragma once

#include "engine/animation/AnimationClip.h"

#include <string>
#include <vector>

namespace engine {

enum class ParameterType { Float, Bool, Trigger };

const char* parameterTypeName(ParameterType type);

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false; ///< for bools (triggers always start clear)
};

enum class ConditionKind { Greater, Less, IsTrue, IsFalse, TriggerSet };

struct TransitionCondition {
    int parameter = 0; ///< index into the controller's parameters
    ConditionKind kind = ConditionKind::TriggerSet;
    float threshold = 0.0f; ///< for Greater and Less
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState; ///< a state index, or kAnyState
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    /// Fraction of the current state's clip (0..1) that must have played.
    float exitTime = 0.0f;
    /// Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    int clip = -1; ///< index into the controller's clips; -1 for a state without a clip
    float speed = 1.0f;
    bool loop = false;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimationClip> clips;
    int defaultState = 0;
    /// Checked first, in file order.
    std::vector<AnimatorTransition> anyStateTransitions;
    /// Per state index, in file order.
    std::vector<std::vector<AnimatorTransition>> stateTransitions;

    /// Index of a parameter, or -1.
    int findParameter(const std::string& parameterName) const;
    /// Index of a state, or -1.
    int findState(const std::string& stateName) const;
    /// Index of a clip, or -1.
    int findClip(const std::string& clipName) const;
};

} // namespace engine
