#include "game/menus/ShowcaseDirectorDataPick.h"

namespace game {

nlohmann::json ShowcaseDirectorDataPick::pick(const nlohmann::json& data, const engine::Store&,
                                              const engine::Assets&) {
    nlohmann::json out = data;
    nlohmann::json found = nlohmann::json::array();
    if (data.contains("fighters") && data["fighters"].is_array()) {
        for (const nlohmann::json& link : data["fighters"]) {
            // A fighter's template, and so the object made from it, is named after the fighter.
            if (link.is_string() && link.get_ref<const std::string&>().size() > 1 &&
                link.get_ref<const std::string&>()[0] == '@') {
                const std::string name = link.get<std::string>().substr(1);
                found.push_back(name + "_portrait");
                found.push_back(name + "_special");
            }
        }
    }
    // Not a field of the component: read only by the plan of the scene's files.
    out["pictures found by name"] = std::move(found);
    return out;
}

} // namespace game
