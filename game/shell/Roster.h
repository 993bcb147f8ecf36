// The fighter roster: every fighter's roster index, name and party. The index is the one
// number that travels between scenes; the name is what portraits and fighter objects carry.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

inline constexpr const char* kDemocratic = "Democratic";
inline constexpr const char* kRepublican = "Republican";

struct RosterEntry {
    int index = 0;
    std::string name;
    std::string party;
};

class Roster {
  public:
    /// Fighters 0–8 are "Democratic", 9–17 "Republican", 18 a tenth "Democratic" fighter
    /// offered only by the campaign fighter selection.
    static const std::vector<RosterEntry>& all();
    static constexpr int kCount = 19;

    /// The entry of a roster index, or null outside 0..18.
    static const RosterEntry* byIndex(int index);
    /// The roster index of a name among indices 0..17 (the campaign ladder's fighters).
    static std::optional<int> ladderIndexOfName(const std::string& name);
    /// The roster index at a position of a party's campaign fighter list: "Democratic"
    /// p → p for 0..8 and 18 for 9; any other party p → p + 9 for 0..8. Empty outside the list.
    static std::optional<int> campaignIndex(const std::string& party, int position);
    /// The object name of a fighter made from the template of this roster name.
    static std::string fighterObjectName(const std::string& rosterName) {
        return rosterName + "(Clone)";
    }
};

} // namespace game
