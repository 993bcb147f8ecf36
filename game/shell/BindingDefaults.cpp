/*
 * Reads the default controls from JSON, checks them and holds one installed set for the whole
 * process. The path is install, then parse, then readList and readSlots, with the reserved names
 * read first because the slots are checked against them. Callers get the result from inUse. Slots
 * are stored by position, so the order of the action names here is what ties a key to its action.
 */
#include "game/shell/BindingDefaults.h"

#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::json;

/// The actions as the file names them, in ControlBindings' order.
const char* const kActionNames[BindingDefaults::kActions] = {"jump", "attack", "special", "block",
                                                             "pause"};

// Made on first use with empty names, so inUse has something valid to return even when nothing was
// installed.
BindingDefaults& installed() {
    static BindingDefaults defaults;
    return defaults;
}
// Kept apart from the defaults because an empty set does not by itself tell whether a file was
// installed.
bool& anyInstalled() {
    static bool any = false;
    return any;
}

bool readList(const json& root, const char* key, bool (*known)(const std::string&),
              std::vector<std::string>& out, std::string& error) {
    const auto it = root.find(key);
    if (it == root.end() || !it->is_array()) {
        error = std::string("/") + key + ": expected a list of names";
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& name = (*it)[i];
        const std::string at = std::string("/") + key + "/" + std::to_string(i);
        // The type is tested first, because get would throw on a value that is not a string. The
        // check passed in decides whether names are held to keys or to pad buttons.
        if (!name.is_string() || !known(name.get<std::string>())) {
            error = at + ": " + name.dump() + " is no known name";
            return false;
        }
        out.push_back(name.get<std::string>());
    }
    return true;
}

/// One side's keys or pad buttons: every action once, each a known name that is not reserved
/// and not another action's.
bool readSlots(const json& root, const char* side, const char* what,
               bool (*known)(const std::string&), const std::vector<std::string>& reserved,
               BindingDefaults::Slots& out, std::string& error) {
    const std::string at = std::string("/") + side + "/" + what;
    const auto sideIt = root.find(side);
    // Stays null if the side or its inner object is missing or of the wrong type, so one message
    // covers these cases. Otherwise it points into root, which outlives this call.
    const json* slots = nullptr;
    if (sideIt != root.end() && sideIt->is_object()) {
        const auto it = sideIt->find(what);
        slots = it != sideIt->end() && it->is_object() ? &*it : nullptr;
    }
    if (!slots) {
        error = at + ": expected an object naming each action's default";
        return false;
    }
    // Unknown names are looked for before missing ones, so a misspelt "jmup" is reported by that
    // name and not as a missing "jump".
    for (const auto& [action, value] : slots->items()) {
        if (std::find(std::begin(kActionNames), std::end(kActionNames), action) ==
            std::end(kActionNames)) {
            error = at + "/" + action + ": no action of that name";
            return false;
        }
    }
    // Walks the actions in their fixed order, not the file's, so out[0] is the key for jump and
    // out[3] the one for block, however the file lists them.
    for (std::size_t i = 0; i < BindingDefaults::kActions; ++i) {
        const std::string here = at + "/" + kActionNames[i];
        const auto v = slots->find(kActionNames[i]);
        if (v == slots->end()) {
            error = here + ": missing";
            return false;
        }
        if (!v->is_string() || !known(v->get<std::string>())) {
            error = here + ": " + v->dump() + " is no known name";
            return false;
        }
        const std::string name = v->get<std::string>();
        if (std::find(reserved.begin(), reserved.end(), name) != reserved.end()) {
            error = here + ": '" + name + "' is kept for walking and the menus";
            return false;
        }
        // Comparing with the earlier slots alone covers each pair once. If special, at 2, repeats
        // the key of jump, at 0, the match comes at j = 0 and the message names jump as the
        // holder. Only the slots of this one side are compared.
        for (std::size_t j = 0; j < i; ++j) {
            if (out[j] == name) {
                error = here + ": '" + name + "' is " + kActionNames[j] + "'s already";
                return false;
            }
        }
        out[i] = name;
    }
    return true;
}

} // namespace

bool BindingDefaults::parse(const std::string& text, BindingDefaults& out, std::string& error) {
    json root;
    if (std::string where, what; !engine::parseDataJson(text, root, where, what)) {
        error = where + ": " + what;
        return false;
    }
    if (!root.is_object()) {
        error = "expected {\"Player\", \"VersusOne\", \"VersusTwo\", \"reservedKeys\", "
                "\"reservedPads\"}";
        return false;
    }
    BindingDefaults d;
    // The order matters: both reserved lists must be filled before any slots are read, or a
    // reserved name would pass. The chain stops at the first fault, so the error describes that
    // one.
    if (!readList(root, "reservedKeys", &engine::Input::isKeyName, d.reservedKeys, error) ||
        !readList(root, "reservedPads", &engine::Input::isPadName, d.reservedPads, error) ||
        !readSlots(root, "Player", "keys", &engine::Input::isKeyName, d.reservedKeys, d.playerKeys,
                   error) ||
        !readSlots(root, "Player", "pads", &engine::Input::isPadName, d.reservedPads, d.playerPads,
                   error) ||
        !readSlots(root, "VersusOne", "keys", &engine::Input::isKeyName, d.reservedKeys,
                   d.versusOneKeys, error) ||
        !readSlots(root, "VersusTwo", "keys", &engine::Input::isKeyName, d.reservedKeys,
                   d.versusTwoKeys, error)) {
        return false;
    }
    // Reached only when every part was good; until then the caller's object is untouched, and a
    // half-filled set is dropped with the local one.
    out = std::move(d);
    return true;
}

bool BindingDefaults::install(const std::filesystem::path& assets, std::string& error) {
    const std::filesystem::path file = assets / "data" / "bindings.json";
    std::string text;
    if (!engine::readWholeFileNamed(file, engine::file_limits::kData, text, error)) {
        return false;
    }
    BindingDefaults d;
    // Parsing goes into a local set, so a bad file leaves the installed defaults and the flag as
    // they were.
    if (!parse(text, d, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    // Replaces the contents of the one shared object, so a reference obtained earlier from inUse
    // shows the new defaults from here on.
    installed() = std::move(d);
    anyInstalled() = true;
    return true;
}

const BindingDefaults& BindingDefaults::inUse() {
    // This does not stop the caller: the set returned below then has five empty names for each
    // side and no reserved ones.
    if (!anyInstalled()) {
        engine::logOnce("bindings:none", engine::LogLevel::Error,
                        "no binding defaults were read (data/bindings.json); no action is bound");
    }
    return installed();
}

} // namespace game
