// Reading the game's data files (JSON: scenes, templates, animations, voice lines, catalogues).
// Data is edited by hand and may be damaged, so every reader goes through these checks before
// a value reaches the engine: a file that nests too deep, repeats a key in one object, or holds
// a number the engine cannot use fails with the JSON path of the fault, and never ends the
// process another way.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

/// The deepest nesting of objects and lists a data file may have. The loaders walk the tree
/// recursively; the deepest real file nests about 12 levels, so this leaves ample room while
/// keeping the walk far from the stack's end.
constexpr int kMaxDataDepth = 64;

/// The largest magnitude of a decimal number read from data. Positions, sizes, masses, times
/// and speeds in the game stay far below it; beyond it, sums in the physics world and the
/// drawer would overflow a float.
constexpr double kMaxDataNumber = 1.0e6;

/// Parses a data file's text (comments allowed) into `out`. False, with `where` set to the JSON
/// path of the fault ("/objects/3/name") and `what` to the reason, if the text is not valid
/// JSON, nests deeper than kMaxDataDepth or repeats a key inside one object (the second copy
/// would silently win, hiding an editing mistake).
bool parseDataJson(const std::string& text, nlohmann::json& out, std::string& where,
                   std::string& what);

/// Reads a decimal number field: a JSON number, finite, within ±kMaxDataNumber. False with
/// `why` set otherwise.
bool readDataFloat(const nlohmann::json& v, float& out, std::string& why);

/// Reads a whole number field: a JSON integer within the range of `int`. False with `why` set
/// otherwise.
bool readDataInt(const nlohmann::json& v, int& out, std::string& why);

} // namespace engine
