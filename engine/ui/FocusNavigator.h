// Keyboard and game pad focus over the UI. Arrows, W/A/S/D, the d-pad and the left stick move
// a visible focus between the controls of the top-most shown FocusScope by their place on
// screen; Enter, Space and pad A press the focused control as a tap would; Escape, BackSpace
// and pad B make the scope's back calls. Left and right step a focused slider or picker
// (FocusAdjustable) before they move the focus.
//
// The focus shows from the first key or pad press and hides when a finger or the mouse
// touches the screen; the first arrow only shows it, where Enter shows it and presses at once,
// so Enter alone walks a screen's main way forward. While nothing is pressed and the focus is
// hidden, a frame costs one look at the key table.
//
// A focusable control is a shown, interactable Button that makes calls and is `focusable`,
// or a shown FocusAdjustable. The mouse's hover over a button is tracked here too, for its
// highlight.
#pragma once

#include "engine/core/Link.h"
#include "engine/input/Input.h"

#include <vector>

namespace engine {

class EngineContext;
class FocusScope;
class Object;

class FocusNavigator {
  public:
    enum class Move { None, Up, Down, Left, Right };

    /// The key names of each move and action; the game may replace them (rebinding).
    struct Keys {
        std::vector<KeyCode> up, down, left, right, confirm, back;
    };

    explicit FocusNavigator(const Input& input);

    /// One frame of navigation, after the frame's pointers were routed.
    void frame(EngineContext& engine);
    /// The scene goes: the focus and hover go with it, but a focus that showed stays shown.
    void sceneUnloading();

    /// The focused control while the focus shows, else null.
    Object* focused() const;
    /// The button the mouse hovers over, while the focus is hidden.
    Object* hovered() const;
    /// Whether the focus shows (a key or pad played last).
    bool shown() const { return shown_; }

    /// While suspended, keys move and press nothing: a screen is waiting for a key of its own
    /// (the controls screen, for the key to bind).
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    const Keys& keys() const { return keys_; }
    void setKeys(Keys keys) { keys_ = std::move(keys); }
    /// The default keys (see the head of this file).
    static Keys defaultKeys();

    /// Whether the object can take the focus (see the head of this file).
    static bool takesFocus(const Object& object);
    /// The nearest FocusScope at or above the object, or null.
    static FocusScope* scopeOf(const Object& object);
    /// The top-most shown scope of the world, in the UI's draw order, or null.
    static FocusScope* activeScope(EngineContext& engine);

  private:
    Move pressedMove(float dt);
    bool anyPressed(const std::vector<KeyCode>& keys) const;
    bool anyHeld(const std::vector<KeyCode>& keys) const;
    /// Keeps the focus on a control of the active scope, or puts it on the scope's own.
    /// `search`: the screen may be laid out to find a control (a key asked).
    void settle(EngineContext& engine, FocusScope* scope, bool search);
    void move(EngineContext& engine, FocusScope& scope, Move move);
    void press(Object& control);
    void trackHover(EngineContext& engine);

    const Input& input_;
    Keys keys_;
    Link<Object> focus_;
    Link<Object> hover_;
    /// The scope the focus was last settled in.
    Link<FocusScope> settledIn_;
    bool shown_ = false;
    bool suspended_ = false;
    /// The held move and how long until it repeats.
    Move held_ = Move::None;
    float repeatIn_ = 0.0f;
};

} // namespace engine
