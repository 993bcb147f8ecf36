// Which key and which pad button play each of the fight's actions. The player may bind each
// action to one key and one pad button of their own on the controls screen; they are stored
// under keys of their own ("BindJumpKey", "BindJumpPad", …, see docs/preferences.md), and a
// missing key plays the default. Walking stays on the arrows, A/D and the pad's stick and
// d-pad, and the menus' keys stay as they are, so no binding can leave a screen unreachable.
//
// Two players on one keyboard share it by halves: the left-hand player walks on A/D and plays
// the keys of the "VersusOne" side, the right-hand one walks on the arrows and plays the
// "VersusTwo" side ("VersusOneBindJumpKey", …). Each half has keys of its own, bound on the
// versus controls screen; both play the pad buttons of the player's own bindings, each on its
// own pad (the second pad's buttons are named "pad2_…").
#pragma once

#include <array>
#include <string>

namespace engine {
class Store;
}

namespace game {

class ControlBindings {
  public:
    enum Action { Jump, Attack, Special, Block, Pause, kActionCount };
    /// Whose bindings: the player's own, or one half of a shared keyboard.
    enum class Side { Player, VersusOne, VersusTwo };
    /// A side by its name in scene data ("", "VersusOne", "VersusTwo"); the player's for any
    /// other name.
    static Side sideNamed(const std::string& name);

    struct ActionInfo {
        const char* name;   ///< as scene data names it: "jump", "attack", …
        const char* keyKey; ///< the stored key of its keyboard key
        const char* padKey; ///< the stored key of its pad button
    };
    static const ActionInfo& info(int action);
    /// The action of that name, or -1.
    static int actionNamed(const std::string& name);

    std::array<std::string, kActionCount> keys;
    std::array<std::string, kActionCount> pads;

    /// The defaults of a side (data/bindings.json, BindingDefaults.h); a versus side has the
    /// player's pad buttons.
    static ControlBindings defaults(Side side = Side::Player);
    /// The stored bindings. A stored value that is not a key (or pad button) the player could
    /// have bound plays the default, with one log line per stored key and run. A versus side
    /// has its own keys and the player's pad buttons, on the first pad or the second.
    static ControlBindings read(const engine::Store& store, Side side = Side::Player);
    /// Stores every binding (the controls screen's change or reset); a versus side stores only
    /// its keys.
    void write(engine::Store& store, Side side = Side::Player) const;
    /// The stored key of an action's keyboard key on a side.
    static const char* keyKeyOf(int action, Side side);

    /// Binds an action's key; the action that had that key takes the old one (a swap). False,
    /// with nothing changed, for a key that cannot be bound (see `bindable`).
    bool bindKey(int action, const std::string& key);
    bool bindPad(int action, const std::string& pad);

    /// A key or pad button as the screen writes it: "J", "SPACE", "PAD A", "PAD RB".
    static std::string displayName(const std::string& name);

    /// Whether a key may be bound: a known key that walks or works the menus may not.
    static bool bindableKey(const std::string& key);
    static bool bindablePad(const std::string& pad);
};

} // namespace game
