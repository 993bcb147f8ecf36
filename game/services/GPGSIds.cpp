#include "game/services/GPGSIds.h"

#include "engine/core/Assets.h"
#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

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
    for (const auto& [name, member] : constants) {
        const auto value = it->find(name);
        if (value == it->end() || !value->is_string() || value->get<std::string>().empty()) {
            error = std::string(group) + "." + name + " is missing or empty";
            return false;
        }
        const std::string id = value->get<std::string>();
        if (!seenIds.insert(id).second) {
            error = std::string(group) + "." + name + " repeats the id '" + id + "'";
            return false;
        }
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

/// An outside address: only https pages are opened, so a damaged file cannot make the game
/// hand the platform a local file or a script.
bool readAddress(const json& links, const char* name, std::string& out, std::string& error) {
    const auto it = links.find(name);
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
    static const std::vector<std::pair<const char*, Member>> list = {
        {"achievement_house_of_representatives", &GPGSIds::achievement_house_of_representatives},
        {"achievement_senate", &GPGSIds::achievement_senate},
        {"achievement_president", &GPGSIds::achievement_president},
        {"achievement_democrat_president", &GPGSIds::achievement_democrat_president},
        {"achievement_republican_president", &GPGSIds::achievement_republican_president},
        {"achievement_president_zephrina", &GPGSIds::achievement_president_zephrina},
        {"achievement_president_tolvek", &GPGSIds::achievement_president_tolvek},
        {"achievement_president_quaz", &GPGSIds::achievement_president_quaz},
        {"achievement_president_murnessa", &GPGSIds::achievement_president_murnessa},
        {"achievement_president_orvalyn", &GPGSIds::achievement_president_orvalyn},
        {"achievement_president_nerith", &GPGSIds::achievement_president_nerith},
        {"achievement_president_wendrel", &GPGSIds::achievement_president_wendrel},
        {"achievement_president_ilvessa", &GPGSIds::achievement_president_ilvessa},
        {"achievement_president_grenna", &GPGSIds::achievement_president_grenna},
        {"achievement_president_hobrin", &GPGSIds::achievement_president_hobrin},
        {"achievement_president_varkus", &GPGSIds::achievement_president_varkus},
        {"achievement_president_pimmolt", &GPGSIds::achievement_president_pimmolt},
        {"achievement_president_stavro", &GPGSIds::achievement_president_stavro},
        {"achievement_president_yarlo", &GPGSIds::achievement_president_yarlo},
        {"achievement_president_brukk", &GPGSIds::achievement_president_brukk},
        {"achievement_president_tamsel", &GPGSIds::achievement_president_tamsel},
        {"achievement_president_cordwin", &GPGSIds::achievement_president_cordwin},
        {"achievement_president_fessik", &GPGSIds::achievement_president_fessik},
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

bool GPGSIds::parse(const std::string& text, GPGSIds& out, std::string& error) {
    json root;
    if (std::string where, what; !engine::parseDataJson(text, root, where, what)) {
        error = where + ": " + what;
        return false;
    }
    if (!root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    GPGSIds ids;
    std::set<std::string> seen;
    if (!readGroup(root, "achievements", achievementConstants(), ids, seen, error) ||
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

bool GPGSIds::load(const std::filesystem::path& file, GPGSIds& out, std::string& error) {
    std::string text;
    if (!engine::readWholeFileNamed(file, engine::file_limits::kData, text, error)) {
        return false;
    }
    if (!parse(text, out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

const GPGSIds& GPGSIds::of(engine::Engine& engine) {
    // One copy per asset folder: tests run engines on different folders in one process.
    static std::map<std::string, std::unique_ptr<GPGSIds>> loaded;
    const std::filesystem::path file = engine.assets().dataFile("data/gpgsids.json");
    auto& slot = loaded[file.lexically_normal().string()];
    if (!slot) {
        slot = std::make_unique<GPGSIds>();
        std::string error;
        if (!load(file, *slot, error)) {
            *slot = GPGSIds();
            engine::logError("game service ids: " + error + "; nothing will be reported");
        }
    }
    return *slot;
}

} // namespace game
