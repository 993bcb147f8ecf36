/*
 * Turns a JSON configuration into one checked set of identifiers and answers lookups on it. Data
 * runs from load, which reads the text, through parse, which expands the lists and checks each
 * part, to a result that the accessor keeps per file path. Two tables pair a constant's name with
 * a pointer to its field, and both the reading and the listing walk them, so a name and its field
 * are matched in one place. A result is filled aside and handed over only when the whole text is
 * good.
 */
#include "game/services/GPGSIds.h"

#include "engine/core/Assets.h"
#include "engine/core/DataJson.h"
#include "engine/core/DataRepeat.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace game {
namespace {

using nlohmann::json;

/// Reads one group of constants ({"constant": "id", ...}): every known name must be there,
/// nothing else may be, and no id may repeat one seen before.
bool readGroup(const json& root, const char* group,
               const std::vector<std::pair<const char*, GPGSIds::Member>>& constants, GPGSIds& out,
               std::set<std::string>& seenIds, std::string& error) {
    const auto it = root.find(group);
    if (it == root.end() || !it->is_object()) {
        error = std::string("\"") + group + "\" is missing or not an object";
        return false;
    }
    // The required names are taken first and unknown ones looked for afterwards, so a misspelt
    // constant is reported as the missing right name, not as the wrong one.
    for (const auto& [name, member] : constants) {
        const auto value = it->find(name);
        if (value == it->end() || !value->is_string() || value->get<std::string>().empty()) {
            error = std::string(group) + "." + name + " is missing or empty";
            return false;
        }
        const std::string id = value->get<std::string>();
        // The set is shared with the other groups, so this also catches an id already used by a
        // fighter or in another group.
        if (!seenIds.insert(id).second) {
            error = std::string(group) + "." + name + " repeats the id '" + id + "'";
            return false;
        }
        // The pointer to member selects the field of this object that belongs to the name.
        out.*member = id;
    }
    for (const auto& item : it->items()) {
        bool known = false;
        for (const auto& constant : constants) {
            known = known || item.key() == constant.first;
        }
        if (!known) {
            error = std::string(group) + "." + item.key() + " is not a constant of the game";
            return false;
        }
    }
    return true;
}

/// The fighters' achievements: [{"fighter": name, "id": id}, ...], each fighter once.
bool readFighters(const json& root, GPGSIds& out, std::set<std::string>& seenIds,
                  std::string& error) {
    const auto it = root.find("fighterAchievements");
    if (it == root.end() || !it->is_array()) {
        error = "\"fighterAchievements\" is missing or not a list";
        return false;
    }
    std::set<std::string> fighters;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        const std::string at = "fighterAchievements/" + std::to_string(i);
        // For an entry that is not an object both iterators become e.end(), and the condition
        // below dereferences them only after ruling that out.
        const auto fighter = e.is_object() ? e.find("fighter") : e.end();
        const auto id = e.is_object() ? e.find("id") : e.end();
        if (!e.is_object() || fighter == e.end() || !fighter->is_string() ||
            fighter->get<std::string>().empty() || id == e.end() || !id->is_string() ||
            id->get<std::string>().empty()) {
            error = at + " is not {\"fighter\": name, \"id\": id}";
            return false;
        }
        // Names are compared exactly, as fighterAchievement does later, so one lookup can never
        // have two answers.
        if (!fighters.insert(fighter->get<std::string>()).second) {
            error = at + ": " + fighter->get<std::string>() + " has a second achievement";
            return false;
        }
        if (!seenIds.insert(id->get<std::string>()).second) {
            error = at + " repeats the id '" + id->get<std::string>() + "'";
            return false;
        }
        out.fighterAchievements.push_back({fighter->get<std::string>(), id->get<std::string>()});
    }
    return true;
}

/// An outside address: only https pages are opened, so a damaged file cannot make the game
/// hand the platform a local file or a script.
bool readAddress(const json& links, const char* name, std::string& out, std::string& error) {
    const auto it = links.find(name);
    // A missing link or one that is not a string becomes an empty value, which the length test
    // below refuses with the same message.
    const std::string value = it != links.end() && it->is_string() ? it->get<std::string>() : "";
    const std::string scheme = "https://";
    if (value.size() <= scheme.size() || value.compare(0, scheme.size(), scheme) != 0) {
        error = std::string("links.") + name + " is not an https address";
        return false;
    }
    out = value;
    return true;
}

} // namespace

const std::vector<std::pair<const char*, GPGSIds::Member>>& GPGSIds::achievementConstants() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<std::pair<const char*, Member>> list = {
        {"achievement_house_of_representatives", &GPGSIds::achievement_house_of_representatives},
        {"achievement_senate", &GPGSIds::achievement_senate},
        {"achievement_president", &GPGSIds::achievement_president},
        {"achievement_democrat_president", &GPGSIds::achievement_democrat_president},
        {"achievement_republican_president", &GPGSIds::achievement_republican_president},
    };
    return list;
}

const std::vector<std::pair<const char*, GPGSIds::Member>>& GPGSIds::leaderboardConstants() {
    static const std::vector<std::pair<const char*, Member>> list = {
        {"leaderboard_leaderboard_for_democratic",
         &GPGSIds::leaderboard_leaderboard_for_democratic},
        {"leaderboard_leaderboard_for_republican",
         &GPGSIds::leaderboard_leaderboard_for_republican},
    };
    return list;
}

bool GPGSIds::parse(const std::string& text, const engine::Assets& tables, GPGSIds& out,
                    std::string& error) {
    json root;
    // The repeats are expanded only after the text has parsed, and before any group is read, so
    // the readers below see plain lists whose entries can be checked one by one.
    if (std::string where, what; !engine::parseDataJson(text, root, where, what) ||
                                 !engine::expandDataRepeats(root, tables, where, what)) {
        error = where + ": " + what;
        return false;
    }
    if (!root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Everything is read into a local object, so a failure at any later step leaves the caller's
    // object as it was.
    GPGSIds ids;
    std::set<std::string> seen;
    // One set of seen ids passes through all three readers. If a leaderboard carries the id
    // already given to achievement_senate, the last call fails and names the leaderboard. The
    // first failure ends the chain, so its message is the one kept.
    if (!readGroup(root, "achievements", achievementConstants(), ids, seen, error) ||
        !readFighters(root, ids, seen, error) ||
        !readGroup(root, "leaderboards", leaderboardConstants(), ids, seen, error)) {
        return false;
    }
    const auto links = root.find("links");
    if (links == root.end() || !links->is_object()) {
        error = "\"links\" is missing or not an object";
        return false;
    }
    if (!readAddress(*links, "termsAndConditions", ids.termsAndConditions, error) ||
        !readAddress(*links, "storePage", ids.storePage, error)) {
        return false;
    }
    out = std::move(ids);
    return true;
}

// The pointer leads into this object's list, so it is good only while that list stays unchanged.
// Null means that the fighter has no entry, which callers must keep apart from an empty id.
const std::string* GPGSIds::fighterAchievement(const std::string& fighter) const {
    for (const auto& a : fighterAchievements) {
        if (a.fighter == fighter) {
            return &a.id;
        }
    }
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> GPGSIds::achievements() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& [name, member] : achievementConstants()) {
        all.emplace_back(name, this->*member);
    }
    for (const auto& a : fighterAchievements) {
        std::string lower = a.fighter;
        // Only the case changes: "Ann Lee" gives "achievement_president_ann lee", with the space
        // kept. The cast to unsigned char is needed because tolower is undefined for negative
        // values other than EOF, which a plain char can hold for non-ASCII bytes.
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        all.emplace_back("achievement_president_" + lower, a.id);
    }
    return all;
}

bool GPGSIds::load(const std::filesystem::path& file, const engine::Assets& tables, GPGSIds& out,
                   std::string& error) {
    std::string text;
    if (!engine::readWholeFileNamed(file, engine::file_limits::kData, text, error)) {
        return false;
    }
    if (!parse(text, tables, out, error)) {
        // The errors from parse speak only of places in the text, so the file's name is put in
        // front here.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

const GPGSIds& GPGSIds::of(engine::Engine& engine) {
    // One copy per asset folder: tests run engines on different folders in one process.
    static std::map<std::string, std::unique_ptr<GPGSIds>> loaded;
    const std::filesystem::path file = engine.assets().dataFile("data/gpgsids.json");
    // The normalised path is the key, so "assets/./data/gpgsids.json" and
    // "assets/data/gpgsids.json" share one entry. A path not met before gets an empty slot.
    auto& slot = loaded[file.lexically_normal().string()];
    if (!slot) {
        // The slot is filled before loading, so a failed read is remembered as well: later calls
        // find it set and neither read the file nor log again.
        slot = std::make_unique<GPGSIds>();
        std::string error;
        // After a failure the constants are empty and the fighter list has no entries, so a lookup
        // by constant gives an empty id and a lookup by fighter gives null.
        if (!load(file, engine.assets(), *slot, error)) {
            *slot = GPGSIds();
            engine::logError("game service ids: " + error + "; nothing will be reported");
        }
    }
    return *slot;
}

} // namespace game
