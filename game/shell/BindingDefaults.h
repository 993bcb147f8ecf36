// The default key and pad button of every fight action, for the player and for each half of a
// shared keyboard, and the keys and buttons no binding may take (walking and the menus): game
// content, read from the asset folder's data/bindings.json once when the game starts. The
// stored bindings themselves stay in the store (ControlBindings.h); a missing one plays the
// default from here.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

class BindingDefaults {
  public:
    /// As many as ControlBindings has actions, in its order.
    static constexpr std::size_t kActions = 5;
    using Slots = std::array<std::string, kActions>;

    Slots playerKeys;
    Slots playerPads;
    Slots versusOneKeys;
    Slots versusTwoKeys;
    std::vector<std::string> reservedKeys;
    std::vector<std::string> reservedPads;

    /// Reads the defaults from JSON text. False, with `error` naming the fault by its JSON
    /// path, for a missing or unknown action, a name that is no key (or pad button), a
    /// default that is reserved, or one key or button given to two actions of one side.
    static bool parse(const std::string& text, BindingDefaults& out, std::string& error);
    /// Reads and checks `<assets>/data/bindings.json` and plays it from then on. False, with
    /// `error` naming the file and the fault, leaving what was played before.
    static bool install(const std::filesystem::path& assets, std::string& error);
    /// The defaults installed; empty names (nothing bound) before any was, with one log line.
    static const BindingDefaults& inUse();
};

} // namespace game
