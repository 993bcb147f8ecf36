#include "game/shell/ControlBindings.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/Store.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace game {
namespace {

const ControlBindings::ActionInfo kActions[ControlBindings::kActionCount] = {
    {"jump", "BindJumpKey", "BindJumpPad", "up", "pad_a"},
    {"attack", "BindAttackKey", "BindAttackPad", "j", "pad_x"},
    {"special", "BindSpecialKey", "BindSpecialPad", "k", "pad_y"},
    {"block", "BindBlockKey", "BindBlockPad", "l", "pad_rightshoulder"},
    {"pause", "BindPauseKey", "BindPausePad", "p", "pad_start"},
};

/// Walking and the menus: always theirs.
const char* const kReservedKeys[] = {"left",   "right",     "a",      "d",
                                     "escape", "backspace", "return", "keypad enter"};
const char* const kReservedPads[] = {"pad_b",          "pad_dpleft", "pad_dpright", "pad_stickleft",
                                     "pad_stickright", "pad_back",   "pad_guide"};

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

template <std::size_t N> bool among(const std::string& name, const char* const (&list)[N]) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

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
    slots[static_cast<std::size_t>(action)] = name;
    return true;
}

} // namespace

const ControlBindings::ActionInfo& ControlBindings::info(int action) {
    return kActions[std::clamp(action, 0, kActionCount - 1)];
}

int ControlBindings::actionNamed(const std::string& name) {
    for (int i = 0; i < kActionCount; ++i) {
        if (name == kActions[i].name) {
            return i;
        }
    }
    return -1;
}

bool ControlBindings::bindableKey(const std::string& key) {
    const std::string name = lowered(key);
    return engine::Input::isKeyName(name) && !among(name, kReservedKeys);
}

bool ControlBindings::bindablePad(const std::string& pad) {
    const std::string name = lowered(pad);
    return engine::Input::isPadName(name) && !among(name, kReservedPads);
}

std::string ControlBindings::displayName(const std::string& name) {
    static const std::pair<const char*, const char*> kPadNames[] = {
        {"pad_leftshoulder", "PAD LB"}, {"pad_rightshoulder", "PAD RB"},
        {"pad_leftstick", "PAD LS"},    {"pad_rightstick", "PAD RS"},
        {"pad_dpup", "PAD UP"},         {"pad_dpdown", "PAD DOWN"},
        {"pad_stickup", "STICK UP"},    {"pad_stickdown", "STICK DOWN"}};
    const std::string low = lowered(name);
    for (const auto& [pad, shown] : kPadNames) {
        if (low == pad) {
            return shown;
        }
    }
    std::string out = low.rfind("pad_", 0) == 0 ? "PAD " + low.substr(4) : low;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

ControlBindings ControlBindings::defaults() {
    ControlBindings b;
    for (int i = 0; i < kActionCount; ++i) {
        b.keys[static_cast<std::size_t>(i)] = kActions[i].defaultKey;
        b.pads[static_cast<std::size_t>(i)] = kActions[i].defaultPad;
    }
    return b;
}

ControlBindings ControlBindings::read(const engine::Store& store) {
    ControlBindings b = defaults();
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
        take(kActions[i].keyKey, &bindableKey, b.keys[static_cast<std::size_t>(i)]);
        take(kActions[i].padKey, &bindablePad, b.pads[static_cast<std::size_t>(i)]);
    }
    // Two actions stored on the same key (a store edited by hand): the later one plays its
    // default, so every key still does one thing.
    const ControlBindings base = defaults();
    for (int i = 0; i < kActionCount; ++i) {
        for (int j = 0; j < i; ++j) {
            const auto ui = static_cast<std::size_t>(i), uj = static_cast<std::size_t>(j);
            if (b.keys[ui] == b.keys[uj]) {
                b.keys[ui] = base.keys[ui];
            }
            if (b.pads[ui] == b.pads[uj]) {
                b.pads[ui] = base.pads[ui];
            }
        }
    }
    return b;
}

void ControlBindings::write(engine::Store& store) const {
    // One commit: a binding moved from one action to another is never saved half-moved.
    const engine::Store::Batch batch(store);
    for (int i = 0; i < kActionCount; ++i) {
        store.setString(kActions[i].keyKey, keys[static_cast<std::size_t>(i)]);
        store.setString(kActions[i].padKey, pads[static_cast<std::size_t>(i)]);
    }
}

bool ControlBindings::bindKey(int action, const std::string& key) {
    return bindableKey(key) && bindInto(keys, action, lowered(key));
}

bool ControlBindings::bindPad(int action, const std::string& pad) {
    return bindablePad(pad) && bindInto(pads, action, lowered(pad));
}

} // namespace game
