/*
 * Finds parameters, states and clips by name through one shared linear search, and gives parameter
 * types a name for messages.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {
namespace {

// The match is exact. With duplicate names the lowest index wins, and an empty list gives -1.
template <class T> int indexByName(const std::vector<T>& items, const std::string& name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

const char* parameterTypeName(ParameterType type) {
    switch (type) {
    case ParameterType::Float:
        return "float";
    case ParameterType::Bool:
        return "bool";
    case ParameterType::Trigger:
        return "trigger";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

int AnimatorController::findParameter(const std::string& parameterName) const {
    return indexByName(parameters, parameterName);
}

int AnimatorController::findState(const std::string& stateName) const {
    return indexByName(states, stateName);
}

int AnimatorController::findClip(const std::string& clipName) const {
    return indexByName(clips, clipName);
}

} // namespace engine
