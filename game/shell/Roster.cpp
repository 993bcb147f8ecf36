/*
 * Turns the roster JSON into a checked list of fighters and answers look-ups on it. Roster::of
 * picks the file for an asset folder and keeps the result, load reads the text, and parse checks
 * each entry before any of them reaches the caller. The look-ups then scan that list or subscript
 * it, relying on parse having made each index equal to its place.
 */
#include "game/shell/Roster.h"

#include "engine/core/Assets.h"
#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

namespace game {
namespace {

using nlohmann::json;

// An absent flag is accepted and leaves `out` at its default. A present value must be a JSON
// boolean, so 1 or "true" is an error and not a conversion.
bool readFlag(const json& entry, const char* key, bool& out, const std::string& at,
              std::string& error) {
    const auto it = entry.find(key);
    if (it == entry.end()) {
        return true;
    }
    if (!it->is_boolean()) {
        error = at + "/" + key + ": expected true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

} // namespace

bool Roster::parse(const std::string& text, Roster& out, std::string& error) {
    json root;
    if (std::string where, what; !engine::parseDataJson(text, root, where, what)) {
        error = where + ": " + what;
        return false;
    }
    // For a root that is not an object, end() is only a placeholder: the is_object test below
    // fails first, so it is never dereferenced.
    const auto list = root.is_object() ? root.find("fighters") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        error = "expected {\"fighters\": [...]}";
        return false;
    }
    // Filled locally and moved to `out` after the last entry passes, so a failed parse leaves the
    // caller's roster as it was.
    Roster roster;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        const std::string at = "/fighters/" + std::to_string(i);
        if (!e.is_object()) {
            error = at + ": expected a fighter {\"index\", \"name\", \"party\"}";
            return false;
        }
        RosterEntry entry;
        const auto index = e.find("index");
        // byIndex uses the index as a subscript, so the third entry (i = 2) must say 2. Comparing
        // as long long keeps 4294967298 from being cut down to a matching 2.
        if (index == e.end() || !index->is_number_integer() ||
            index->get<long long>() != static_cast<long long>(i)) {
            error = at + "/index: expected " + std::to_string(i) + ", the fighter's place";
            return false;
        }
        entry.index = static_cast<int>(i);
        const auto name = e.find("name");
        if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
            error = at + "/name: expected the fighter's name";
            return false;
        }
        entry.name = name->get<std::string>();
        if (!names.insert(entry.name).second) {
            error = at + "/name: '" + entry.name + "' is on the roster twice";
            return false;
        }
        const auto party = e.find("party");
        if (party == e.end() || !party->is_string() || party->get<std::string>().empty()) {
            error = at + "/party: expected the fighter's party";
            return false;
        }
        entry.party = party->get<std::string>();
        if (!readFlag(e, "heldWeapon", entry.heldWeapon, at, error) ||
            !readFlag(e, "campaignOnly", entry.campaignOnly, at, error)) {
            return false;
        }
        roster.entries_.push_back(std::move(entry));
    }
    out = std::move(roster);
    return true;
}

bool Roster::load(const std::filesystem::path& file, Roster& out, std::string& error) {
    std::string text;
    if (!engine::readWholeFileNamed(file, engine::file_limits::kData, text, error)) {
        return false;
    }
    if (!parse(text, out, error)) {
        // parse names only the place inside the JSON, so the file is put in front here; a failed
        // read returns earlier with its own error.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

const Roster& Roster::of(const engine::Assets& assets) {
    // One roster per asset folder: tests run engines on different folders in one process.
    static std::map<std::string, std::unique_ptr<Roster>> loaded;
    const std::filesystem::path file = assets.dataFile("data/roster.json");
    // The slot is filled even when loading fails, so a bad file is tried and logged once per path.
    // Rosters sit behind pointers and are never erased, so a returned reference stays good as more
    // folders are added.
    auto& slot = loaded[file.lexically_normal().string()];
    if (!slot) {
        slot = std::make_unique<Roster>();
        std::string error;
        if (!load(file, *slot, error)) {
            *slot = Roster();
            engine::logError("roster: " + error + "; no fighter is known");
        }
    }
    return *slot;
}

const RosterEntry* Roster::byIndex(int index) const {
    return index >= 0 && index < static_cast<int>(entries_.size()) ? &entries_[index] : nullptr;
}

std::optional<int> Roster::ladderIndexOfName(const std::string& name) const {
    for (const auto& e : entries_) {
        if (!e.campaignOnly && e.name == name) {
            return e.index;
        }
    }
    return std::nullopt;
}

// Campaign-only fighters are included here, unlike in ladderIndexOfName. The pointers lead into
// entries_, so they are good only while this roster lives unchanged.
std::vector<const RosterEntry*> Roster::campaignList(const std::string& party) const {
    const std::string side = party == kDemocratic ? kDemocratic : kRepublican;
    std::vector<const RosterEntry*> list;
    for (const auto& e : entries_) {
        if (e.party == side) {
            list.push_back(&e);
        }
    }
    return list;
}

// Converts a place in the party's list to a roster index: if fighters 0 and 2 are Democratic and 1
// is Republican, position 1 of the Democratic list gives 2.
std::optional<int> Roster::campaignIndex(const std::string& party, int position) const {
    const auto list = campaignList(party);
    if (position < 0 || position >= static_cast<int>(list.size())) {
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(position)]->index;
}

bool Roster::isHeldWeaponFighter(const std::string& objectName) const {
    for (const auto& e : entries_) {
        if (e.heldWeapon && objectName == fighterObjectName(e.name)) {
            return true;
        }
    }
    return false;
}

bool Roster::isHeldWeapon(const std::string& weaponName) const {
    for (const auto& e : entries_) {
        if (e.heldWeapon && weaponName == Roster::weaponName(e.name)) {
            return true;
        }
    }
    return false;
}

} // namespace game
