/*
 * Runs a scope's back calls and vets its scene data, the starting control before the back list,
 * stopping at the first problem found.
 */
#include "engine/ui/FocusScope.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusAdjustable.h"

namespace engine {

bool FocusScope::goBack() {
    return ButtonAction::runList(*this, back);
}

bool FocusScope::checkData(const Component& c, const Assets& assets, std::string& at,
                           std::string& what) {
    const auto& scope = static_cast<const FocusScope&>(c);
    if (const Object* target = scope.first.get()) {
        bool takesFocus = target->getComponent<Button>() != nullptr;
        // FocusAdjustable is a base beside Component, as in FocusSteps, so a dynamic_cast over the
        // components finds it. An unset `first` skips this test.
        for (const auto& component : target->components()) {
            takesFocus = takesFocus || dynamic_cast<const FocusAdjustable*>(component.get());
        }
        if (!takesFocus) {
            at = "first";
            what = "'" + target->path() + "' has no Button or other control to take the focus";
            return false;
        }
    }
    return ButtonAction::checkList("back", scope.back, assets, at, what);
}

} // namespace engine
