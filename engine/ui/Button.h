// An on-screen button. Its calls are data: one list of calls per moment, e.g.
//   "onClick": [{"target": "/GameManager", "method": "pauseplayBtn"}]
// - onPress:   when the first pointer goes down on it,
// - onRelease: when the last pointer holding it lets go, wherever that is (or when the button
//              is hidden or removed while held, so a hold-to-act button never sticks on),
// - onClick:   when a pointer that pressed it is released over it while it is interactable.
// A button that is not interactable is drawn greyed, ignores presses and still blocks the
// pointer from what lies underneath.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ButtonAction.h"

#include <string>
#include <vector>

namespace engine {

class Object;

class Button : public Component {
  public:
    /// Whether the button can be pressed.
    bool interactable = true;
    std::vector<ButtonAction> onClick;
    std::vector<ButtonAction> onPress;
    std::vector<ButtonAction> onRelease;
    /// Tints over the button's image for its three looks.
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Whether keys and pads can move the focus onto it. The fight's own controls say no:
    /// there the keys play, they do not point.
    bool focusable = true;
    /// Where the focus goes after a key or pad press of this button: the control that goes on
    /// (a fighter picked, the focus moves to "fight"). Empty: it stays.
    Link<Object> focusNext;

    /// Whether a pointer is holding the button down.
    bool pressed() const { return holds_ > 0; }
    /// Whether the button shows its pressed look: held, or lit by `light`.
    bool lit() const { return pressed() || litLeft_ > 0.0f; }
    /// The tint of the current look: disabled, else pressed (or lit), else normal.
    Color tint() const;
    /// Shows the pressed look for a while without a press: a key's tap is down and up within
    /// one frame, too short to see. Only the look: no call is made, nothing counts.
    void light(float seconds);

    /// Counts the lit look down.
    void update() override;

    /// Makes the click calls now, as a tap would; nothing when not interactable.
    void click();

    // Called by the UI's pointer routing.

    /// A pointer went down on the button; false, with nothing done, when not interactable.
    bool beginHold();
    /// A pointer that `beginHold` accepted went up; `over` when it went up over this button.
    void endHold(bool over);
    /// A held button was hidden: its hold ends with the release calls and no click.
    void abandonHold();
    /// The scene is being replaced: holds end without calls into the scene being torn down.
    void forgetHolds() { holds_ = 0; }

    static void reflect(TypeBuilder<Button> t) {
        t.field("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .field("onPress", &Button::onPress)
            .field("onRelease", &Button::onRelease)
            .field("normalColor", &Button::normalColor)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .field("focusable", &Button::focusable)
            .field("focusNext", &Button::focusNext)
            .check(&Button::checkCalls);
    }

    /// The load-time check of the three lists of calls: each call with a target names a method
    /// of one of the target's components, with an argument that method can take.
    static bool checkCalls(const Component& c, const Assets& assets, std::string& at,
                           std::string& what);

  private:
    /// Makes the calls of a copy of one list; false if one of them removed this button (a
    /// scene loaded at once).
    bool runAll(std::vector<ButtonAction> actions);
    /// Ends one hold; false if the release calls removed this button.
    bool releaseOne();

    int holds_ = 0;
    float litLeft_ = 0.0f;
};

} // namespace engine
