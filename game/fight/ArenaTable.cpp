/*
 * Turns the arenas JSON into a checked ArenaTable and answers which arena a campaign fight uses.
 * load() reads the file and passes its text to parse(), which hands the JSON root to read(). The
 * arena list is filled before the campaign rows because their numbers are checked against its
 * size. The helpers report a problem by throwing a DataFault with its JSON path; parse() turns
 * that into an error message and a false result.
 */
#include "game/fight/ArenaTable.h"

#include "engine/core/Assets.h"
#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"
#include "game/fight/DataFields.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace game {
namespace {

using json = nlohmann::json;
using data::DataFault;
using data::member;

std::string text(const json& object, const char* key, const std::string& where) {
    return member(object, key, json::value_t::string, "a string", where).get<std::string>();
}

/// A background number of the campaign: a whole number that is a place in the arena list.
int arenaNumber(const json& row, const char* party, std::size_t arenas, const std::string& where) {
    auto it = row.find(party);
    if (it == row.end()) {
        throw DataFault{where, std::string("missing '") + party + "'"};
    }
    int number = 0;
    if (std::string why; !engine::readDataInt(*it, number, why)) {
        throw DataFault{where + "/" + party, why};
    }
    // With 12 arenas, 0 to 11 pass while -1 and 12 are refused. The sign is tested before the
    // cast, which would turn -1 into a huge unsigned number. The subtraction in the message cannot
    // wrap, because read() has already refused an empty list.
    if (number < 0 || static_cast<std::size_t>(number) >= arenas) {
        throw DataFault{where + "/" + party, "arena " + std::to_string(number) +
                                                 " is not in /arenas (0 to " +
                                                 std::to_string(arenas - 1) + ")"};
    }
    return number;
}

// Appends to `out` as it goes, so the table must be empty on entry and may be half filled when a
// fault is thrown; parse() takes care of both.
void read(const json& root, ArenaTable& out) {
    const json& arenas = member(root, "arenas", json::value_t::array, "a list", "");
    if (arenas.empty()) {
        throw DataFault{"/arenas", "no arenas"};
    }
    for (std::size_t i = 0; i < arenas.size(); ++i) {
        const std::string at = "/arenas/" + std::to_string(i);
        // Braced values are evaluated left to right, so an entry lacking both keys is reported for
        // its picture.
        out.arenas.push_back({text(arenas[i], "picture", at), text(arenas[i], "name", at)});
    }
    const json& campaign = member(root, "campaign", json::value_t::array, "a list", "");
    for (std::size_t i = 0; i < campaign.size(); ++i) {
        const std::string at = "/campaign/" + std::to_string(i);
        ArenaTable::CampaignFight row;
        row.fight = text(campaign[i], "fight", at);
        if (!keys::isFightKey(row.fight)) {
            throw DataFault{at + "/fight", "'" + row.fight +
                                               "' is not a campaign fight (FightOne to "
                                               "FightNine)"};
        }
        // Looks through the rows accepted so far, so the later copy gets the blame: a repeat of
        // the first row at index 3 is reported at /campaign/3/fight.
        for (const ArenaTable::CampaignFight& earlier : out.campaign) {
            if (earlier.fight == row.fight) {
                throw DataFault{at + "/fight", "'" + row.fight + "' is given twice"};
            }
        }
        row.democratic = arenaNumber(campaign[i], kDemocratic, out.arenas.size(), at);
        row.republican = arenaNumber(campaign[i], kRepublican, out.arenas.size(), at);
        out.campaign.push_back(row);
    }
    // Unknown and repeated names are already refused, so finding every key here leaves exactly one
    // row for each.
    for (const FloatKey& key : keys::kFightKeys) {
        const char* fight = key.name;
        if (std::none_of(
                out.campaign.begin(), out.campaign.end(),
                [&](const ArenaTable::CampaignFight& row) { return row.fight == fight; })) {
            throw DataFault{"/campaign", std::string("no arenas for '") + fight + "'"};
        }
    }
}

} // namespace

bool ArenaTable::parse(const std::string& source, const std::string& label, ArenaTable& out,
                       std::string& error) {
    // Clears whatever an earlier read left, since read() adds to the lists rather than replacing
    // them.
    out = {};
    try {
        json root;
        if (std::string where, what; !engine::parseDataJson(source, root, where, what)) {
            throw DataFault{where, what};
        }
        read(root, out);
    } catch (const DataFault& fault) {
        out = {};
        error = data::describe(label, fault);
        return false;
    }
    return true;
}

bool ArenaTable::load(const engine::Assets& assets, ArenaTable& out, std::string& error) {
    const auto file = assets.dataFile(kFile);
    std::string source;
    if (!engine::readWholeFileNamed(file, engine::file_limits::kData, source, error)) {
        // Needed here because this return skips parse(), which otherwise does the clearing.
        out = {};
        return false;
    }
    return parse(source, file.string(), out, error);
}

int ArenaTable::campaignArena(const std::string& fight, const std::string& party) const {
    const bool democratic = party == kDemocratic;
    for (const CampaignFight& row : campaign) {
        if (row.fight == fight) {
            return democratic ? row.democratic : row.republican;
        }
    }
    // Zero is also the first arena's number, so a caller cannot tell an unknown fight, or an empty
    // table, from a real answer of 0.
    return 0;
}

} // namespace game
