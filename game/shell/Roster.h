// The fighter roster: every fighter's roster index, name, party and traits, read from the
// asset folder's data/roster.json, the one list of fighters. The index is the one number that
// travels between scenes; the name is what portraits, templates and fighter objects carry.
// Everything else that goes by fighter (the scenes' lists in roster order, the party lists of
// the campaign selection, the achievements) follows this file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace game {

inline constexpr const char* kDemocratic = "Democratic";
inline constexpr const char* kRepublican = "Republican";

struct RosterEntry {
    int index = 0;
    std::string name;
    std::string party;
    /// The special attack swings a weapon held in the hand (`<Name>Wep` on the front fist)
    /// instead of throwing one.
    bool heldWeapon = false;
    /// Offered only by the campaign fighter selection: no button on the free-fight screens,
    /// and on no campaign ladder.
    bool campaignOnly = false;
};

class Roster {
  public:
    /// The roster of the asset folder (data/roster.json), read on first use. A missing or bad
    /// file is logged once and gives an empty roster, in which every look-up finds nothing.
    static const Roster& of(const engine::Assets& assets);

    /// Reads a roster from JSON text. False, with `error` set, when an entry's index is not
    /// its place in the list, a name is empty or repeated, or a party is missing.
    static bool parse(const std::string& text, Roster& out, std::string& error);
    static bool load(const std::filesystem::path& file, Roster& out, std::string& error);

    /// Every fighter in roster order (entry i has index i).
    const std::vector<RosterEntry>& all() const { return entries_; }
    std::size_t count() const { return entries_.size(); }

    /// The entry of a roster index, or null outside the roster.
    const RosterEntry* byIndex(int index) const;
    /// The roster index of a name among the fighters a campaign ladder can show (all but the
    /// campaign-only ones); names compare exactly.
    std::optional<int> ladderIndexOfName(const std::string& name) const;
    /// The fighters of a party's campaign fighter list, in roster order: "Democratic" for
    /// exactly that party, the "Republican" list for any other value.
    std::vector<const RosterEntry*> campaignList(const std::string& party) const;
    /// The roster index at a position of a party's campaign fighter list; empty outside it.
    std::optional<int> campaignIndex(const std::string& party, int position) const;
    /// Whether the fighter object of this name (a roster name followed by "(Clone)") swings a
    /// held weapon.
    bool isHeldWeaponFighter(const std::string& objectName) const;
    /// Whether a weapon object of this name is a held-weapon fighter's own (`<Name>Wep`).
    bool isHeldWeapon(const std::string& weaponName) const;

    /// The object name of a fighter made from the template of this roster name.
    static std::string fighterObjectName(const std::string& rosterName) {
        return rosterName + "(Clone)";
    }
    /// The name of a fighter's own weapon template or held weapon object.
    static std::string weaponName(const std::string& rosterName) { return rosterName + "Wep"; }

  private:
    std::vector<RosterEntry> entries_;
};

} // namespace game
