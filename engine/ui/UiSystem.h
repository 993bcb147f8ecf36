// Pointer routing for the UI. Each pointer that goes down is given to the top-most shown UI
// object under it that takes pointers (see UiLayout); that object keeps the pointer until it
// is released, gets its drags and its release wherever the pointer then is, and the pointers
// of several fingers are routed each on its own. Every component of the object receives the
// pointer calls; a Button on it also runs its press, release and click calls.
//
// If the object is hidden or removed while it holds a pointer, the pointer is let go without
// further pointer calls; a held Button still makes its release calls then (from a copy taken
// at the press if the button itself is gone), so a hold-to-act button never sticks on. A
// scene load, and the engine shutting down, let go of every pointer without any calls.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/ui/ButtonAction.h"
#include "engine/ui/FocusNavigator.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Button;
class Input;
class Object;
struct PointerRecord;

class UiSystem : public EngineSystem {
  public:
    /// Pointers come from `input`'s events of the frame.
    explicit UiSystem(const Input& input) : input_(input), focus_(input) {}

    void beginFrame(EngineContext& engine) override;
    void sceneUnloading(EngineContext& engine) override;

    /// The object a pointer is held on, or null.
    Object* holder(int pointerId) const;
    /// Whether any pointer is held on this object (a thumb resting on a stick counts).
    bool holds(const Object& object) const;

    /// The input the UI reads (what the player plays with, for prompts).
    const Input& input() const { return input_; }

    /// The keyboard and pad focus, moved after the frame's pointers are routed.
    FocusNavigator& focus() { return focus_; }
    const FocusNavigator& focus() const { return focus_; }

  private:
    struct Hold {
        Link<Object> target;
        /// Set when the target's button accepted the press.
        Link<Button> button;
        bool buttonHeld = false;
        /// Identifies the button even after its removal, never dereferenced.
        const void* buttonIdentity = nullptr;
        std::vector<ButtonAction> releaseCopy;
        std::string buttonPath;
    };
    using Released = std::set<const void*>;

    void pointerDown(EngineContext& engine, const PointerRecord& record);
    void pointerMove(EngineContext& engine, const PointerRecord& record);
    void pointerUp(EngineContext& engine, const PointerRecord& record);
    /// Whether the hold's object can still receive calls; lets go of it otherwise. Buttons
    /// gone before this call and already released in `released` are not released again.
    bool stillHeld(EngineContext& engine, Hold& hold, Released& released);
    /// Ends the button part of a hold without a click.
    void releaseLost(EngineContext& engine, Hold& hold, Released& released);

    const Input& input_;
    std::map<int, Hold> holds_;
    FocusNavigator focus_;
};

} // namespace engine
