// Left and right as calls, for a control whose value is changed by arrows beside it (the arena
// picker): with the focus on it, left and right make these calls instead of moving the focus.
//   {"type": "FocusSteps", "onLeft": [{"target": "/ArenaChooser", "method": "leftbtn"}],
//                          "onRight": [{"target": "/ArenaChooser", "method": "rightbtn"}]}
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ButtonAction.h"
#include "engine/ui/FocusAdjustable.h"

#include <string>
#include <vector>

namespace engine {

class FocusSteps : public Component, public FocusAdjustable {
  public:
    std::vector<ButtonAction> onLeft;
    std::vector<ButtonAction> onRight;

    bool focusStep(int direction) override;

    static void reflect(TypeBuilder<FocusSteps> t) {
        t.field("onLeft", &FocusSteps::onLeft)
            .field("onRight", &FocusSteps::onRight)
            .check(&FocusSteps::checkCalls);
    }

    static bool checkCalls(const Component& c, const Assets& assets, std::string& at,
                           std::string& what);
};

} // namespace engine
