// The arenas file: the shipped one names arenas that have their pictures, in the order the
// arena lists of the scenes show them, and gives every campaign fight an arena for both parties;
// a damaged file fails with the file and the JSON path instead of sending a fight past a list.
#include "game/fight/ArenaTable.h"

#include "engine/core/Assets.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/fight/GameManager.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using game::ArenaTable;

// Turns a sprite list into names, place by place. A null entry becomes "(none)" instead of being
// skipped, so later names keep their index and a missing picture shows up as a mismatch at its own
// place.
std::vector<std::string> pictureNames(const std::vector<const engine::Sprite*>& list) {
    std::vector<std::string> names;
    for (const engine::Sprite* s : list) {
        names.push_back(s ? s->name : "(none)");
    }
    return names;
}

TEST(ArenaTable, TheShippedArenasHaveTheirPicturesAndEveryCampaignFightHasOne) {
    game::registerGameComponents();
    auto e = testing_support::makeEngine(testing_support::builtAssets());
    ArenaTable table;
    std::string error;
    ASSERT_TRUE(ArenaTable::load(e->assets(), table, error)) << error;

    std::vector<std::string> pictures;
    for (const ArenaTable::Arena& arena : table.arenas) {
        EXPECT_NE(e->assets().sprite(arena.picture), nullptr) << arena.name << " has no picture";
        pictures.push_back(arena.picture);
    }
    // Background numbers are places in the fight scene's own list (the arena selection's is
    // checked with its screen).
    ASSERT_TRUE(e->loadSceneNow("GameScene", &error)) << error;
    // Comparing whole vectors checks length and order as well as content: arena number 3 in the
    // table has to be entry 3 of the scene's backgrounds, or a fight would open on the wrong
    // picture.
    EXPECT_EQ(
        pictureNames(
            e->world().findPath("/GameManager")->getComponent<game::GameManager>()->backgrounds),
        pictures);

    for (const game::FloatKey& key : game::keys::kFightKeys) {
        const char* fight = key.name;
        for (const char* party : {game::kDemocratic, game::kRepublican}) {
            // This loop checks only the range. A fight the table lacks is answered with 0 and
            // would pass here; it is the load above that refuses a file with a fight left out.
            const int arena = table.campaignArena(fight, party);
            EXPECT_TRUE(arena >= 0 && static_cast<std::size_t>(arena) < table.arenas.size())
                << fight << " " << party << ": " << arena;
        }
    }
}

TEST(ArenaTable, ThePartyIsComparedExactlyAndOtherValuesTakeTheFirstArena) {
    ArenaTable table;
    table.arenas = {{"a", "A"}, {"b", "B"}, {"c", "C"}};
    // Neither party uses arena 0, so a result of 0 below can only come from the fallback for an
    // unlisted fight.
    table.campaign = {{"FightTwo", 1, 2}};
    EXPECT_EQ(table.campaignArena("FightTwo", "Democratic"), 1);
    EXPECT_EQ(table.campaignArena("FightTwo", "Republican"), 2);
    EXPECT_EQ(table.campaignArena("FightTwo", "democratic"), 2) << "anything else is Republican";
    // "fighttwo" shows that fight names are matched by case too, and "FightOne" that a real fight
    // gets arena 0 when this table has no row for it.
    for (const char* other : {"Complete", "", "fighttwo", "FightOne"}) {
        EXPECT_EQ(table.campaignArena(other, "Democratic"), 0) << other;
    }
}

/// A good file of two arenas, every fight in the first.
nlohmann::json smallTable() {
    nlohmann::json t = {
        {"arenas", {{{"picture", "p0"}, {"name", "Zero"}}, {{"picture", "p1"}, {"name", "One"}}}},
        {"campaign", nlohmann::json::array()}};
    // One row per key, in key order, so the cases below can pick rows by index: row 0 is FightOne
    // and row 8 is FightNine.
    for (const game::FloatKey& key : game::keys::kFightKeys) {
        const char* fight = key.name;
        // With two arenas, 1 is the highest valid number, which makes the 2 and -1 used below the
        // nearest values outside the range.
        t["campaign"].push_back({{"fight", fight}, {"Democratic", 0}, {"Republican", 1}});
    }
    return t;
}

TEST(ArenaTable, DamagedFilesFailWithTheFileAndThePath) {
    struct Case {
        std::function<void(nlohmann::json&)> damage;
        // The start of the error message, or null when the file must be accepted.
        const char* expected;
    };
    // The first case changes nothing and proves the base file good, so each later failure comes
    // from its own damage. Some damage breaks two rules: renaming row 8 to FightOne also leaves
    // FightNine without a row, and the duplicate is what must be reported.
    const Case cases[] = {
        {[](nlohmann::json&) {}, nullptr},
        {[](nlohmann::json& t) { t["campaign"][2]["Democratic"] = 2; },
         "a.json: /campaign/2/Democratic: arena 2 is not in /arenas (0 to 1)"},
        {[](nlohmann::json& t) { t["campaign"][0]["Republican"] = -1; },
         "a.json: /campaign/0/Republican: arena -1 is not in /arenas (0 to 1)"},
        {[](nlohmann::json& t) { t["campaign"][0]["Republican"] = 0.5; },
         "a.json: /campaign/0/Republican: "},
        {[](nlohmann::json& t) { t["campaign"][4].erase("Republican"); },
         "a.json: /campaign/4: missing 'Republican'"},
        {[](nlohmann::json& t) { t["campaign"][1]["fight"] = "FightTen"; },
         "a.json: /campaign/1/fight: 'FightTen' is not a campaign fight"},
        {[](nlohmann::json& t) { t["campaign"][8]["fight"] = "FightOne"; },
         "a.json: /campaign/8/fight: 'FightOne' is given twice"},
        {[](nlohmann::json& t) { t["campaign"].erase(8); },
         "a.json: /campaign: no arenas for 'FightNine'"},
        {[](nlohmann::json& t) { t["arenas"][1]["picture"] = 7; },
         "a.json: /arenas/1/picture: expected a string, found number"},
        {[](nlohmann::json& t) { t["arenas"] = nlohmann::json::array(); },
         "a.json: /arenas: no arenas"},
        {[](nlohmann::json& t) { t.erase("campaign"); }, "a.json: /: missing 'campaign'"},
    };
    for (const Case& c : cases) {
        nlohmann::json t = smallTable();
        c.damage(t);
        SCOPED_TRACE(t.dump());
        ArenaTable table;
        std::string error;
        const bool read = ArenaTable::parse(t.dump(), "a.json", table, error);
        if (!c.expected) {
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(table.arenas.size(), 2u);
            EXPECT_EQ(table.campaign.size(), 9u);
            continue;
        }
        EXPECT_FALSE(read);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It lets the 0.5 case fix the file and path but leave the rest of the wording open.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        EXPECT_TRUE(table.arenas.empty() && table.campaign.empty()) << "nothing half-read is kept";
    }

    // A folder with no files in it covers the failure before any parsing: load has to return false
    // and name the file it could not open.
    testing_support::TempFolder empty;
    engine::Assets none(empty.path());
    ArenaTable table;
    std::string error;
    EXPECT_FALSE(ArenaTable::load(none, table, error));
    EXPECT_NE(error.find("arenas.json: cannot open the file"), std::string::npos) << error;
}

} // namespace
