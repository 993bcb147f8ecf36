/*
 * Filters and measures array fields of JSON objects, treating a missing or non-array field as
 * nothing to do.
 */
#include "game/shell/ListPick.h"

#include <algorithm>

namespace game::listpick {

void keepEntries(nlohmann::json& data, const char* field, const std::vector<int>& indices) {
    // contains() comes before data[field], which would otherwise add a null entry under a missing
    // key.
    if (!data.is_object() || !data.contains(field) || !data[field].is_array()) {
        return;
    }
    nlohmann::json& list = data[field];
    nlohmann::json kept = nlohmann::json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Looping over the list rather than the indices keeps list order and drops repeats: [a, b,
        // c] with {2, 0, 2} gives [a, c].
        if (std::find(indices.begin(), indices.end(), static_cast<int>(i)) != indices.end()) {
            kept.push_back(list[i]);
        }
    }
    list = std::move(kept);
}

std::size_t size(const nlohmann::json& data, const char* field) {
    return data.is_object() && data.contains(field) && data[field].is_array() ? data[field].size()
                                                                              : 0;
}

} // namespace game::listpick
