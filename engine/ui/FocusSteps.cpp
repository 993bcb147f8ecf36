/*
 * Turns a left or right step into a list of calls, and checks both lists, left first.
 */
#include "engine/ui/FocusSteps.h"

namespace engine {

bool FocusSteps::focusStep(int direction) {
    const std::vector<ButtonAction>& calls = direction < 0 ? onLeft : onRight;
    if (calls.empty()) {
        return false;
    }
    // The step counts as taken whatever runList() returns; only an empty list gives false.
    ButtonAction::runList(*this, calls);
    return true;
}

bool FocusSteps::checkCalls(const Component& c, const Assets& assets, std::string& at,
                            std::string& what) {
    const auto& steps = static_cast<const FocusSteps&>(c);
    return ButtonAction::checkList("onLeft", steps.onLeft, assets, at, what) &&
           ButtonAction::checkList("onRight", steps.onRight, assets, at, what);
}

} // namespace engine
