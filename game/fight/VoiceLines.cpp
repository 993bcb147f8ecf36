/*
 * Turns the voice lines JSON into a map from clip name to speaker and text. parse walks the
 * fighters list and each fighter's lines object, checking kinds as it goes; the first DataFault
 * ends the walk, and a single catch turns it into the error text and the false result.
 */
#include "game/fight/VoiceLines.h"

#include "engine/core/DataJson.h"
#include "game/fight/DataFields.h"

#include <nlohmann/json.hpp>

namespace game {

using json = nlohmann::json;
using data::DataFault;
using data::expectObject;
using data::member;

bool VoiceLines::parse(const std::string& text, const std::string& label,
                       std::map<std::string, Line>& out, std::string& error) {
    out.clear();
    try {
        json root;
        if (std::string where, what; !engine::parseDataJson(text, root, where, what)) {
            throw DataFault{where, what};
        }
        expectObject(root, "/");
        const json& fighters = member(root, "fighters", json::value_t::array, "a list", "");
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            const std::string at = "/fighters/" + std::to_string(i);
            expectObject(fighters[i], at);
            const json& name = member(fighters[i], "name", json::value_t::string, "a string", at);
            const json& lines =
                member(fighters[i], "lines", json::value_t::object, "an object", at);
            for (const auto& [kind, line] : lines.items()) {
                // Built for fault messages: the "open" line of the first fighter becomes
                // /fighters/0/lines/open.
                const std::string lineAt = at + "/lines/" + kind;
                expectObject(line, lineAt);
                const json& clip = member(line, "clip", json::value_t::string, "a string", lineAt);
                const json& said = member(line, "text", json::value_t::string, "a string", lineAt);
                // A clip named twice keeps the speaker and text read last.
                out[clip.get<std::string>()] = {name.get<std::string>(), said.get<std::string>()};
            }
        }
    } catch (const DataFault& fault) {
        // Entries stored before the fault are dropped, so a false result comes with an empty map.
        out.clear();
        error = data::describe(label, fault);
        return false;
    }
    return true;
}

} // namespace game
