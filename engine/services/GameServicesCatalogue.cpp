/*
 * Turns JSON text into a catalogue in which every entry has an id that is unique within its list.
 * load() reads the file and hands the text to parse(), which expands table rules when given
 * tables, checks the shape and fills a local result. That result is moved into the caller's object
 * only at the end, so a failed read leaves the object as it was. The find methods then look
 * entries up by id.
 */
#include "engine/services/GameServicesCatalogue.h"

#include "engine/core/DataJson.h"
#include "engine/core/DataRepeat.h"
#include "engine/core/FileRead.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// A missing key and a value of another type both read as empty, so an entry with "id": 7 is
// reported by takeId() as having no id.
std::string textOf(const json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// Checks one entry's id: present and not seen before in its list.
bool takeId(const json& entry, const std::string& list, std::size_t index,
            std::set<std::string>& seen, std::string& id, std::string& error) {
    id = entry.is_object() ? textOf(entry, "id") : std::string();
    const std::string where = list + "[" + std::to_string(index) + "]";
    if (id.empty()) {
        error = where + " has no id";
        return false;
    }
    if (!seen.insert(id).second) {
        error = where + " repeats the id '" + id + "'";
        return false;
    }
    return true;
}

} // namespace

// Scans in list order and returns null when no id matches. The pointer leads into the vector, so
// it holds only until the list changes.
const GameServicesCatalogue::Achievement*
GameServicesCatalogue::findAchievement(const std::string& id) const {
    for (const auto& a : achievements) {
        if (a.id == id) {
            return &a;
        }
    }
    return nullptr;
}

const GameServicesCatalogue::Leaderboard*
GameServicesCatalogue::findLeaderboard(const std::string& id) const {
    for (const auto& l : leaderboards) {
        if (l.id == id) {
            return &l;
        }
    }
    return nullptr;
}

bool GameServicesCatalogue::parse(const std::string& text, GameServicesCatalogue& out,
                                  std::string& error, const Assets* tables) {
    json root;
    if (std::string where, what; !engine::parseDataJson(text, root, where, what)) {
        error = where + ": " + what;
        return false;
    }
    // Runs before the id checks so that they cover the expanded entries too; without tables the
    // root is taken as written.
    if (std::string where, what; tables && !expandDataRepeats(root, *tables, where, what)) {
        error = where + ": " + what;
        return false;
    }
    // contains() is false for anything but an object, so a top-level array would otherwise pass as
    // an empty catalogue.
    if (!root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    GameServicesCatalogue result;
    std::set<std::string> seen;
    const json none = json::array();
    // An absent list counts as empty, but one given as null fails the is_array() test below.
    const json& achievements = root.contains("achievements") ? root["achievements"] : none;
    const json& leaderboards = root.contains("leaderboards") ? root["leaderboards"] : none;
    if (!achievements.is_array() || !leaderboards.is_array()) {
        error = "\"achievements\" and \"leaderboards\" must be lists";
        return false;
    }
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        const json& entry = achievements[i];
        Achievement a;
        if (!takeId(entry, "achievements", i, seen, a.id, error)) {
            return false;
        }
        a.title = textOf(entry, "title");
        a.description = textOf(entry, "description");
        result.achievements.push_back(std::move(a));
    }
    // Ids must differ only within one list, so an achievement and a leaderboard may share an id.
    seen.clear();
    for (std::size_t i = 0; i < leaderboards.size(); ++i) {
        const json& entry = leaderboards[i];
        Leaderboard l;
        if (!takeId(entry, "leaderboards", i, seen, l.id, error)) {
            return false;
        }
        l.title = textOf(entry, "title");
        l.unit = textOf(entry, "unit");
        const std::string order = textOf(entry, "order");
        if (order != "" && order != "ascending" && order != "descending") {
            error = "leaderboard '" + l.id + "' has the unknown order '" + order +
                    "' (ascending or descending)";
            return false;
        }
        l.lowerIsBetter = order == "ascending";
        result.leaderboards.push_back(std::move(l));
    }
    out = std::move(result);
    return true;
}

bool GameServicesCatalogue::load(const std::filesystem::path& file, GameServicesCatalogue& out,
                                 std::string& error, const Assets* tables) {
    std::string text;
    if (!readWholeFileNamed(file, file_limits::kData, text, error)) {
        return false;
    }
    if (!parse(text, out, error, tables)) {
        // parse() sees only the text, so the path is put in front of its message here.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

} // namespace engine
