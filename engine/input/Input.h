// Input as a per-frame snapshot: events arrive from the platform backend (or a script) during
// a frame and are applied at the start of the next one, giving reliable press and release
// edges. Pointers keep their ids, so a thumb on the joystick and a finger on a button are
// routed on their own.
#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What the player plays with. Prompts and pictures follow the one used last.
enum class InputDevice : std::uint8_t { Touch, Mouse, Keys, Pad };

struct InputEvent {
    /// Hover: the mouse moved with no button down (it points, it does not press).
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost, Hover };
    Type type = Type::PointerDown;
    int pointerId = 0; ///< 0 is the mouse or first finger; touches keep their own ids
    Vec2 position;     ///< screen pixels, origin top-left
    std::string key;   ///< key name, compared without case ("left", "a", "space", "escape")
    /// Of a pointer event: a finger or the mouse. Keys tell by their name ("pad_…" keys are
    /// the game pad's).
    InputDevice device = InputDevice::Touch;
    /// A pointer event the game made itself (a key pressing an on-screen control): it is no
    /// sign of a hand on the screen.
    bool synthetic = false;
};

/// A key name looked up once (Input::code), for code that asks about the same keys every
/// frame: asking by code compares a number, where asking by name lower-cases and compares text.
struct KeyCode {
    int id = -1; ///< -1: a name no event has carried and no code was asked for
    bool operator==(const KeyCode&) const = default;
};

/// A pointer event of this frame, in arrival order, for the UI's routing.
struct PointerRecord {
    InputEvent::Type type = InputEvent::Type::PointerDown;
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;
    bool synthetic = false;
};

class Input {
  public:
    /// Queues an event for the next frame.
    void queue(InputEvent event) { queued_.push_back(std::move(event)); }
    /// The events queued for the next frame, as they stand: a replay records them, or puts
    /// its own in their place.
    std::vector<InputEvent>& queuedEvents() { return queued_; }
    /// Applies the queued events; called by the engine at the start of every frame.
    void beginFrame();

    /// The code of a key name, compared without case; the same name always gives the same
    /// code, in every engine of the process. Look it up once and keep it.
    static KeyCode code(const std::string& key);

    bool keyHeld(KeyCode key) const { return has(key, kHeld); }
    bool keyPressed(KeyCode key) const { return has(key, kPressed); }   ///< went down this frame
    bool keyReleased(KeyCode key) const { return has(key, kReleased); } ///< went up this frame
    /// The same by name (scripts, tests, code that asks once).
    bool keyHeld(const std::string& key) const { return keyHeld(known(key)); }
    bool keyPressed(const std::string& key) const { return keyPressed(known(key)); }
    bool keyReleased(const std::string& key) const { return keyReleased(known(key)); }
    /// The names of the keys and pad buttons that went down in this frame, lower-cased, in the
    /// order they went down (a controls screen waiting for the key to bind).
    std::vector<std::string> pressedNames() const;
    /// Whether a name is one the keyboard or the pad can send: the window's key names
    /// ("j", "space", "left shift", "f5", "keypad 4") and the pad's ("pad_a", "pad_start",
    /// "pad_dpup", …), compared without case.
    static bool isKeyName(const std::string& key);
    static bool isPadName(const std::string& key);
    /// Whether any key or game pad button went down in this frame, or the pad's stick or
    /// d-pad is pushed: someone is playing without touching the screen.
    bool keysOrPadActive() const { return !pressed_.empty() || padHorizontal_ != 0.0f; }

    /// A named axis in -1..1. "Horizontal": left/right arrows and A/D, or the game pad's
    /// stick and d-pad, whichever is pushed further.
    float axis(const std::string& name) const;
    float padHorizontal() const { return padHorizontal_; }
    /// The game pad's horizontal value (left stick or d-pad), set by the platform backend.
    void setPadHorizontal(float value) {
        padHorizontal_ = value;
        if (value != 0.0f) {
            lastDevice_ = InputDevice::Pad;
        }
    }

    /// Whether a touch or the left mouse button went down in this frame.
    bool primaryPointerPressed() const { return primaryPressed_; }
    /// Whether a finger or the mouse (not the game's own pretend pointers) went down or
    /// moved in this frame: the player reached for the screen.
    bool handOnScreen() const { return handOnScreen_; }
    /// The device of the last real press or move: what the player holds now.
    InputDevice lastDevice() const { return lastDevice_; }
    /// Where the mouse hovers, if it moved without a button in this frame.
    const std::optional<Vec2>& hoverMoved() const { return hoverMoved_; }
    bool pointerHeld(int pointerId) const { return pointers_.count(pointerId) > 0; }
    /// Current position of a held pointer, or where the most recently released pointer was let
    /// go. Only those are remembered: every touch brings a new id, and a long run would
    /// otherwise keep every id ever seen.
    Vec2 pointerPosition(int pointerId) const;
    /// This frame's pointer events, in the order they arrived.
    const std::vector<PointerRecord>& pointerEvents() const { return frameEvents_; }

    /// Releases everything held (the window lost focus).
    void releaseAll();
    /// Releases a game pad's buttons (the "pad_…" keys, or a second pad's "pad2_…") and, for
    /// the first pad, centres its stick: a pad pulled out in the middle of a fight must not
    /// leave a fighter walking or blocking.
    void releasePad(const std::string& prefix = "pad_");
    /// Whether a key name is a game pad's: the first pad's "pad_…" or the second's "pad2_…".
    static bool fromPad(const std::string& key);
    /// Whether the window lost focus or was minimised in this frame (a phone player who comes
    /// back expects a paused game).
    bool focusLost() const { return focusLost_; }

  private:
    enum : std::uint8_t { kHeld = 1, kPressed = 2, kReleased = 4 };

    /// The code of a name already given one, else an empty code (never held); unlike code(),
    /// it adds no name to the table.
    static KeyCode known(const std::string& key);
    bool has(KeyCode key, std::uint8_t flag) const {
        return key.id >= 0 && static_cast<std::size_t>(key.id) < keys_.size() &&
               (keys_[static_cast<std::size_t>(key.id)] & flag) != 0;
    }
    std::uint8_t& state(KeyCode key);
    /// A real finger or mouse event: the hand is on the screen, and that is the device.
    void noticeHand(const InputEvent& e);

    std::vector<InputEvent> queued_;
    /// kHeld, kPressed and kReleased by key code.
    std::vector<std::uint8_t> keys_;
    /// The keys that went down or up this frame, whose flags the next frame clears.
    std::vector<KeyCode> pressed_;
    std::vector<KeyCode> released_;
    std::map<int, Vec2> pointers_;
    std::optional<int> lastReleasedId_;
    Vec2 lastReleasedAt_;
    std::vector<PointerRecord> frameEvents_;
    bool primaryPressed_ = false;
    bool handOnScreen_ = false;
    InputDevice lastDevice_ = InputDevice::Touch;
    std::optional<Vec2> hoverMoved_;
    bool focusLost_ = false;
    float padHorizontal_ = 0.0f;
};

} // namespace engine
