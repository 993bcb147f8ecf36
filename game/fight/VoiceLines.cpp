#include "game/fight/VoiceLines.h"

#include "engine/core/DataJson.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

using json = nlohmann::json;

struct Fault {
    std::string where;
    std::string what;
};

const json& member(const json& object, const char* key, json::value_t kind, const char* expected,
                   const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) {
        throw Fault{where, std::string("missing '") + key + "'"};
    }
    if (it->type() != kind) {
        throw Fault{where + "/" + key,
                    std::string("expected ") + expected + ", found " + it->type_name()};
    }
    return *it;
}

void expectObject(const json& v, const std::string& where) {
    if (!v.is_object()) {
        throw Fault{where, std::string("expected an object, found ") + v.type_name()};
    }
}

} // namespace

bool VoiceLines::parse(const std::string& text, const std::string& label,
                       std::map<std::string, Line>& out, std::string& error) {
    out.clear();
    try {
        json root;
        if (std::string where, what; !engine::parseDataJson(text, root, where, what)) {
            throw Fault{where, what};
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
                const std::string lineAt = at + "/lines/" + kind;
                expectObject(line, lineAt);
                const json& clip = member(line, "clip", json::value_t::string, "a string", lineAt);
                const json& said = member(line, "text", json::value_t::string, "a string", lineAt);
                out[clip.get<std::string>()] = {name.get<std::string>(), said.get<std::string>()};
            }
        }
    } catch (const Fault& fault) {
        out.clear();
        error = label + ": " + (fault.where.empty() ? "/" : fault.where) + ": " + fault.what;
        return false;
    }
    return true;
}

} // namespace game
