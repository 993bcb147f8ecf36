/*
 * Holds the rules for which key and pad button play each action, from stored text to a usable set.
 * `read` starts from a side's defaults, lays the valid stored values over them, and then removes
 * duplicates, so within the keys, and within the pads, no two actions should share a name.
 * `bindKey` and `bindPad` keep that by swapping, and change only the object in memory until
 * `write` stores it. Action numbers index every table and array here, so their order must match
 * the Action enum.
 */
#include "game/shell/ControlBindings.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/Store.h"
#include "game/shell/BindingDefaults.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace game {
namespace {

// The defaults' arrays are copied whole into `keys` and `pads`, so a new action must be added on
// both sides before this builds.
static_assert(BindingDefaults::kActions == ControlBindings::kActionCount);

// The stored keys are the game's own and stay here; the defaults are content
// (data/bindings.json, BindingDefaults.h).
const ControlBindings::ActionInfo kActions[ControlBindings::kActionCount] = {
    {"jump", "BindJumpKey", "BindJumpPad"},          {"attack", "BindAttackKey", "BindAttackPad"},
    {"special", "BindSpecialKey", "BindSpecialPad"}, {"block", "BindBlockKey", "BindBlockPad"},
    {"pause", "BindPauseKey", "BindPausePad"},
};

/// The stored keys of each half of a shared keyboard, in action order (the left hand walks
/// on A/D, the right on the arrows).
const char* const kVersusOne[ControlBindings::kActionCount] = {
    "VersusOneBindJumpKey", "VersusOneBindAttackKey", "VersusOneBindSpecialKey",
    "VersusOneBindBlockKey", "VersusOneBindPauseKey"};
// Both lists follow the Action enum, as `keyKeyOf` picks by number. An entry out of place would
// store one action's key under another action's name.
const char* const kVersusTwo[ControlBindings::kActionCount] = {
    "VersusTwoBindJumpKey", "VersusTwoBindAttackKey", "VersusTwoBindSpecialKey",
    "VersusTwoBindBlockKey", "VersusTwoBindPauseKey"};

// Null stands for the player's own side, whose stored keys are in `kActions`.
const char* const* sideKeys(ControlBindings::Side side) {
    switch (side) {
    case ControlBindings::Side::VersusOne:
        return kVersusOne;
    case ControlBindings::Side::VersusTwo:
        return kVersusTwo;
    default:
        return nullptr;
    }
}

/// The second pad's name of a first pad's button: "pad_x" is "pad2_x".
std::string onSecondPad(const std::string& pad) {
    // `rfind` from position 0 matches only at the start of the name. A name without the "pad_"
    // prefix comes back unchanged.
    return pad.rfind("pad_", 0) == 0 ? "pad2_" + pad.substr(4) : pad;
}

// The cast to unsigned char matters: `std::tolower` is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool among(const std::string& name, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Gives `name` to the action and hands the action's old name to whichever slot had `name` before.
// With jump on "k" and attack on "j", binding attack to "k" leaves jump on "j".
bool bindInto(std::array<std::string, ControlBindings::kActionCount>& slots, int action,
              const std::string& name) {
    if (action < 0 || action >= ControlBindings::kActionCount) {
        return false;
    }
    for (std::string& other : slots) {
        if (other == name) {
            other = slots[static_cast<std::size_t>(action)];
        }
    }
    // This must follow the loop, which still reads the action's old name from this slot.
    slots[static_cast<std::size_t>(action)] = name;
    return true;
}

} // namespace

// An action outside the table is clamped, so the -1 of `actionNamed` would give jump's entry.
// Callers must test for -1 themselves.
const ControlBindings::ActionInfo& ControlBindings::info(int action) {
    return kActions[std::clamp(action, 0, kActionCount - 1)];
}

// The match is exact, case included: "Jump" gives -1.
int ControlBindings::actionNamed(const std::string& name) {
    for (int i = 0; i < kActionCount; ++i) {
        if (name == kActions[i].name) {
            return i;
        }
    }
    return -1;
}

// The name is lowered first, so "J" and "j" are judged alike. The reserved names are compared as
// they stand and match only if they are in lower case.
bool ControlBindings::bindableKey(const std::string& key) {
    const std::string name = lowered(key);
    return engine::Input::isKeyName(name) && !among(name, BindingDefaults::inUse().reservedKeys);
}

bool ControlBindings::bindablePad(const std::string& pad) {
    const std::string name = lowered(pad);
    return engine::Input::isPadName(name) && !among(name, BindingDefaults::inUse().reservedPads);
}

// The table goes first, for names the general rule would spell out, such as "PAD LEFTSHOULDER"
// instead of "PAD LB". For the rest "pad_a" gives "PAD A" and "space" gives "SPACE". An empty name
// stays empty, which DeviceGlyph relies on to hide a picture.
std::string ControlBindings::displayName(const std::string& name) {
    static const std::pair<const char*, const char*> kShownNames[] = {
        {"pad_leftshoulder", "PAD LB"},
        {"pad_rightshoulder", "PAD RB"},
        {"pad_leftstick", "PAD LS"},
        {"pad_rightstick", "PAD RS"},
        {"pad_dpup", "PAD UP"},
        {"pad_dpdown", "PAD DOWN"},
        {"pad_stickup", "STICK UP"},
        {"pad_stickdown", "STICK DOWN"},
        // The menus' key, as the players call it and the prompts write it.
        {"return", "ENTER"}};
    const std::string low = lowered(name);
    for (const auto& [from, shown] : kShownNames) {
        if (low == from) {
            return shown;
        }
    }
    std::string out = low.rfind("pad_", 0) == 0 ? "PAD " + low.substr(4) : low;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

ControlBindings::Side ControlBindings::sideNamed(const std::string& name) {
    if (name == "VersusOne") {
        return Side::VersusOne;
    }
    return name == "VersusTwo" ? Side::VersusTwo : Side::Player;
}

const char* ControlBindings::keyKeyOf(int action, Side side) {
    const int a = std::clamp(action, 0, kActionCount - 1);
    const char* const* half = sideKeys(side);
    return half ? half[a] : kActions[a].keyKey;
}

ControlBindings ControlBindings::defaults(Side side) {
    const BindingDefaults& d = BindingDefaults::inUse();
    ControlBindings b;
    b.keys = side == Side::VersusOne   ? d.versusOneKeys
             : side == Side::VersusTwo ? d.versusTwoKeys
                                       : d.playerKeys;
    // These are first-pad names for every side. `read` renames them for VersusTwo.
    b.pads = d.playerPads;
    return b;
}

ControlBindings ControlBindings::read(const engine::Store& store, Side side) {
    ControlBindings b = defaults(side);
    // The slot already holds the default, so returning early, for a missing or an unfit value,
    // leaves that default in play.
    const auto take = [&](const char* key, bool (*fits)(const std::string&), std::string& slot) {
        if (!store.hasKey(key)) {
            return;
        }
        const std::string value = lowered(store.getString(key));
        if (!fits(value)) {
            engine::logOnce(std::string("binding:") + key, engine::LogLevel::Warning,
                            std::string("stored ") + key + " '" + store.getString(key) +
                                "' is no key that can be bound; playing '" + slot + "'");
            return;
        }
        slot = value;
    };
    for (int i = 0; i < kActionCount; ++i) {
        take(keyKeyOf(i, side), &bindableKey, b.keys[static_cast<std::size_t>(i)]);
        // The pad's stored key doesn't depend on the side, which is how both versus halves share
        // the player's pad bindings.
        take(kActions[i].padKey, &bindablePad, b.pads[static_cast<std::size_t>(i)]);
    }
    // Two actions stored on the same key (a store edited by hand): the later one plays its
    // default, with one line, so every key still does one thing. Should that default be
    // another action's stored key, the whole set plays its defaults.
    const ControlBindings base = defaults(side);
    // Suppose jump is stored on "l", attack and special both on "j", and special's default is "l".
    // Special clashes with attack and falls back to "l", which jump already has, and jump was
    // compared before the change. The second loop finds that pair and resets the whole set.
    const auto untangle = [](std::array<std::string, kActionCount>& slots,
                             const std::array<std::string, kActionCount>& fallback,
                             const char* what) {
        const auto clash = [&slots](std::size_t i) {
            for (std::size_t j = 0; j < slots.size(); ++j) {
                if (j != i && slots[j] == slots[i]) {
                    return true;
                }
            }
            return false;
        };
        // Each slot is compared with the earlier ones only, so the first action of a clashing pair
        // keeps its key.
        for (std::size_t i = 1; i < slots.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (slots[i] == slots[j]) {
                    engine::logOnce(std::string("binding:clash:") + what + slots[i],
                                    engine::LogLevel::Warning,
                                    std::string("stored ") + what + " bindings give '" + slots[i] +
                                        "' to two actions; the later plays its default");
                    slots[i] = fallback[i];
                }
            }
        }
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (clash(i)) {
                engine::logOnce(std::string("binding:clash:") + what, engine::LogLevel::Warning,
                                std::string("stored ") + what +
                                    " bindings still clash; playing the defaults");
                slots = fallback;
                return;
            }
        }
    };
    // Keys and pad buttons are settled apart: a reset of one set leaves the other as stored.
    untangle(b.keys, base.keys, "key");
    untangle(b.pads, base.pads, "pad");
    // The renaming comes last because the stored values, the bindable test and the fallback all
    // use first-pad names. Done earlier, a fallback could put a "pad_" name back into the second
    // pad's set.
    if (side == Side::VersusTwo) {
        for (std::string& pad : b.pads) {
            pad = onSecondPad(pad);
        }
    }
    return b;
}

void ControlBindings::write(engine::Store& store, Side side) const {
    // One commit: a binding moved from one action to another is never saved half-moved.
    const engine::Store::Batch batch(store);
    // Every action is stored, even one on its default, so later changes to the defaults don't
    // reach a side that has been written.
    for (int i = 0; i < kActionCount; ++i) {
        store.setString(keyKeyOf(i, side), keys[static_cast<std::size_t>(i)]);
        // A versus side must not write its pads: they would replace the player's own, and those of
        // VersusTwo carry "pad2_" names.
        if (side == Side::Player) {
            store.setString(kActions[i].padKey, pads[static_cast<std::size_t>(i)]);
        }
    }
}

bool ControlBindings::bindKey(int action, const std::string& key) {
    // The bindable test comes first, so a refused key never reaches the swap and the set stays as
    // it was.
    return bindableKey(key) && bindInto(keys, action, lowered(key));
}

bool ControlBindings::bindPad(int action, const std::string& pad) {
    return bindablePad(pad) && bindInto(pads, action, lowered(pad));
}

} // namespace game
