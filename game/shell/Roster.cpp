/*
 * Holds the fixed fighter table and translates between roster indices, names and campaign list
 * positions. The lookups by index and by name go through all(), while campaignIndex() is pure
 * arithmetic that relies on how the table is ordered.
 */
#include "game/shell/Roster.h"

namespace game {

// Each entry's index must equal its place in the list, because byIndex() looks up by place. The
// list is built on the first call and never changed, so pointers into it stay valid.
const std::vector<RosterEntry>& Roster::all() {
    // The names are identifiers: the campaign map reads them back from portraits and the
    // achievement table is keyed by them, so they live in code beside those rules.
    static const std::vector<RosterEntry> entries = {
        {0, "Zephrina", kDemocratic}, {1, "Tolvek", kDemocratic},   {2, "Quaz", kDemocratic},
        {3, "Murnessa", kDemocratic}, {4, "Orvalyn", kDemocratic},  {5, "Krastow", kDemocratic},
        {6, "Wendrel", kDemocratic},  {7, "Ilvessa", kDemocratic},  {8, "Grenna", kDemocratic},
        {9, "Hobrin", kRepublican},   {10, "Varkus", kRepublican},  {11, "Pimmolt", kRepublican},
        {12, "Stavro", kRepublican},  {13, "Yarlo", kRepublican},   {14, "Brukk", kRepublican},
        {15, "Tamsel", kRepublican},  {16, "Cordwin", kRepublican}, {17, "Fessik", kRepublican},
        {18, "Nerith", kDemocratic},
    };
    return entries;
}

const RosterEntry* Roster::byIndex(int index) {
    const auto& entries = all();
    return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[index] : nullptr;
}

std::optional<int> Roster::ladderIndexOfName(const std::string& name) {
    for (const auto& e : all()) {
        // Index 18 is left out, so "Nerith" gives an empty result although it is in the table.
        if (e.index <= 17 && e.name == name) {
            return e.index;
        }
    }
    return std::nullopt;
}

std::optional<int> Roster::campaignIndex(const std::string& party, int position) {
    if (party == kDemocratic) {
        if (position >= 0 && position <= 8) {
            return position;
        }
        // The tenth fighter sits after the other party's block, so its index can't be the position
        // itself.
        if (position == 9) {
            return 18;
        }
        return std::nullopt;
    }
    if (position >= 0 && position <= 8) {
        // The second block starts at 9: position 0 gives 9 and position 8 gives 17.
        return position + 9;
    }
    return std::nullopt;
}

} // namespace game
