// A region of the screen that keys and game pads move the focus in: a whole screen (on its
// canvas) or a panel laid over it (a question, a pause menu). The top-most shown scope is the
// one that plays; its controls are those below it that no nearer scope holds, so a panel that
// opens takes the focus and gives it back when it closes.
//
//   {"type": "FocusScope", "first": "/Canvas/CampaignButton",
//    "back": [{"target": "/FirstSceneManager", "method": "exitBtn"}]}
//
// `first` is where the focus starts: the screen's main way forward. `back` is what Escape,
// BackSpace and pad B do, the same as the screen's back button. Both are checked when the
// scene loads, like a button's calls.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ButtonAction.h"

#include <string>
#include <vector>

namespace engine {

class FocusScope : public Component {
  public:
    Link<Object> first;
    std::vector<ButtonAction> back;

    /// The control the focus last rested on in this scope, so a closed panel hands it back.
    Link<Object> remembered;

    /// Makes the back calls; false if one of them removed this scope (a scene loaded at once).
    bool goBack();

    static void reflect(TypeBuilder<FocusScope> t) {
        t.field("first", &FocusScope::first)
            .field("back", &FocusScope::back)
            .check(&FocusScope::checkData);
    }

    static bool checkData(const Component& c, const Assets& assets, std::string& at,
                          std::string& what);
};

} // namespace engine
