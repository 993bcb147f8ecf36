// Cutting a component's lists in scene data down to the entries a stored choice picks, for the
// game's data picks (engine/runtime/SceneFiles.h): what is cut is never fetched for the scene.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

namespace game::listpick {

/// Keeps only the entries of `data[field]` at `indices` (in list order, each once; indices
/// outside the list, such as -1 for "none", keep nothing). Nothing when the field is missing or
/// not a list.
void keepEntries(nlohmann::json& data, const char* field, const std::vector<int>& indices);

/// How many entries `data[field]` holds; 0 when it is missing or not a list.
std::size_t size(const nlohmann::json& data, const char* field);

} // namespace game::listpick
