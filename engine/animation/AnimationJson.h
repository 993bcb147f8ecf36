// Reading helpers shared by the controller and clip parsers (internal to the module). A data
// error is thrown as AnimationDataError and turned into one error line by ControllerParser.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Math.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::animation_json {

using json = nlohmann::json;

struct AnimationDataError {
    std::string where; ///< JSON path inside the file, "/states/2/clip"
    std::string what;
};

[[noreturn]] void fail(const std::string& where, const std::string& what);

/// Fails unless `v` is a JSON object whose keys are all in `allowed` (typos are caught).
void expectObject(const json& v, const std::string& where,
                  std::initializer_list<const char*> allowed);
/// The member `key` of an object; fails if it is missing.
const json& required(const json& object, const char* key, const std::string& where);

float readNumber(const json& v, const std::string& where);
bool readFlag(const json& v, const std::string& where);
std::string readText(const json& v, const std::string& where);
/// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
Color readColour(const json& v, const std::string& where);

/// A clip description: {"length", "loop", "curves", "events"}.
AnimationClip parseClip(const json& v, const std::string& name, const std::string& where);

} // namespace engine::animation_json
