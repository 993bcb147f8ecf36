// Files that pass SQLite's integrity check but are not laid out as the store makes them: a
// changed preferences table, a view in its place, triggers and other objects this game never
// makes. Each is moved aside, what can be read from it is kept, and saving goes on.
#include "engine/storage/StoreLayout.h"

#include "engine/services/GameServicesTables.h"
#include "engine/storage/Database.h"
#include "engine/storage/Store.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::LogCapture;
using testing_support::TempFolder;

struct LayoutCase {
    const char* name;
    /// Run on a store holding volume=7 (int), speed=1.5 (float) and name="ana" (string).
    const char* sql;
    /// The values still readable afterwards, as "key=value" in key order.
    std::vector<std::string> kept;
    /// A word the log line must hold, naming what was found.
    const char* reason;
};

void PrintTo(const LayoutCase& layoutCase, std::ostream* out) {
    *out << layoutCase.name;
}

std::string describe(const Store& store) {
    std::string text;
    for (const Store::Entry& e : store.entries()) {
        text += e.key + "=";
        switch (e.kind) {
        case Store::Kind::Int:
            text += std::to_string(e.intValue);
            break;
        case Store::Kind::Float:
            text += std::to_string(e.floatValue).substr(0, 3) + "f";
            break;
        case Store::Kind::String:
            text += "'" + e.stringValue + "'";
            break;
        }
        text += " ";
    }
    return text;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += item + " ";
    }
    return text;
}

class StoreLayoutTest : public ::testing::TestWithParam<LayoutCase> {
  protected:
    TempFolder folder;
    std::filesystem::path file = folder.path() / kStoreFileName;
    LogCapture log;

    std::vector<std::filesystem::path> movedAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
            if (std::regex_match(item.path().filename().string(),
                                 std::regex(R"(prefs\.db\.foreign-\d{8}-\d{6})"))) {
                found.push_back(item.path());
            }
        }
        return found;
    }
};

TEST_P(StoreLayoutTest, IsMovedAsideKeepingWhatCanBeReadAndSavingGoesOn) {
    const LayoutCase& c = GetParam();
    ASSERT_FALSE(folder.path().empty());
    {
        auto store = Store::open(file);
        store->setInt("volume", 7);
        store->setFloat("speed", 1.5f);
        store->setString("name", "ana");
    }
    {
        Database raw;
        ASSERT_TRUE(raw.open(file));
        ASSERT_TRUE(raw.exec(c.sql)) << raw.errorMessage();
    }
    log.clear();

    auto store = Store::open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(describe(*store), joined(c.kept));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    const auto aside = movedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos) << log.lines()[0];

    // The fresh file is ours: it takes sets, keeps what was read, and opens quietly.
    store->setInt("after", 1);
    store.reset();
    store = Store::open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("after"), 1);
    EXPECT_EQ(store->entries().size(), c.kept.size() + 1);
    EXPECT_EQ(log.lines().size(), 1u) << log.lines().back();
    EXPECT_EQ(movedAside().size(), 1u);
}

// A trigger fires at the first write, so none may run: this one would empty the table and
// spin for a very long time.
const char* kHostileTrigger =
    "CREATE TRIGGER wipe BEFORE INSERT ON preferences BEGIN"
    "  DELETE FROM preferences;"
    "  SELECT max(x) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c"
    "  WHERE x < 1000000000000) SELECT x FROM c);"
    "END;";

const std::vector<std::string> kAll = {"name='ana'", "speed=1.5f", "volume=7"};

INSTANTIATE_TEST_SUITE_P(
    Layouts, StoreLayoutTest,
    ::testing::Values(
        // One flipped bit in the schema's text renames a column; each column keeps its place.
        LayoutCase{"RenamedColumn",
                   "PRAGMA writable_schema=ON;"
                   "UPDATE sqlite_master SET sql = replace(sql, 'real_value', 'reql_value')"
                   " WHERE name = 'preferences';",
                   kAll, "not laid out"},
        LayoutCase{"MissingColumn",
                   "ALTER TABLE preferences DROP COLUMN text_value;",
                   {"speed=1.5f", "volume=7"},
                   "not laid out"},
        LayoutCase{"ExtraColumn", "ALTER TABLE preferences ADD COLUMN note TEXT;", kAll,
                   "not laid out"},
        LayoutCase{"WrongKinds",
                   "UPDATE preferences SET kind = 9 WHERE key = 'volume';"
                   "UPDATE preferences SET real_value = 1e300 WHERE key = 'speed';"
                   "ALTER TABLE preferences ADD COLUMN note TEXT;",
                   {"name='ana'"},
                   "not laid out"},
        LayoutCase{"AView",
                   "ALTER TABLE preferences RENAME TO old;"
                   "CREATE VIEW preferences AS SELECT * FROM old;",
                   {},
                   "view"},
        LayoutCase{"AVirtualTable",
                   "DROP TABLE preferences;"
                   "CREATE VIRTUAL TABLE preferences USING fts4(key, kind, int_value,"
                   " real_value, text_value);",
                   {},
                   "virtual table"},
        LayoutCase{"AHostileTrigger", kHostileTrigger, kAll, "trigger"},
        // Another program's tables, beside ours or alone, with or without a view: each time
        // the file is someone else's, moved aside whole.
        LayoutCase{"AnotherProgramsTable", "CREATE TABLE scores(board TEXT, score INTEGER);", kAll,
                   "never makes, 'scores'"},
        LayoutCase{"OnlyAnotherProgramsTables",
                   "DROP TABLE preferences; CREATE TABLE notes(body TEXT);",
                   {},
                   "never makes, 'notes'"},
        LayoutCase{"AnotherProgramsTableAndView",
                   "CREATE TABLE notes(body TEXT); CREATE VIEW recent AS SELECT * FROM notes;",
                   kAll, "never makes, 'notes'"},
        LayoutCase{"AnIndexThatRefusesSets",
                   "CREATE UNIQUE INDEX one_per_kind"
                   " ON preferences(kind);",
                   kAll, "index"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreLayoutOwnTablesTest, TheGameServicesTablesAreOurs) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const auto file = folder.path() / kStoreFileName;
    LogCapture log;
    {
        auto store = Store::open(file);
        store->setInt("volume", 3);
        GameServicesTables tables(*store);
        std::vector<GameServicesTables::AchievementRow> achievements;
        std::vector<GameServicesTables::ScoreRow> scores;
        ASSERT_TRUE(tables.load(achievements, scores));
        ASSERT_TRUE(tables.saveAchievement({"first-win", 1.0, true, "today"}));
        ASSERT_NE(tables.addScore("board", 120, "today"), 0);
    }
    auto store = Store::open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("volume"), 3);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The layout check compares against written-out text; a SQLite that kept the statement another
// way would make every player's file look foreign.
TEST(StoreLayoutOwnTablesTest, OurTableIsKeptAsTheLayoutCheckExpects) {
    Database db;
    ASSERT_TRUE(db.open(":memory:"));
    ASSERT_TRUE(db.exec(storelayout::kCreateTable));
    std::string sql;
    ASSERT_TRUE(db.queryText("SELECT sql FROM sqlite_master WHERE name = 'preferences'", sql));
    EXPECT_EQ(sql, storelayout::kTableAsStored);
}

} // namespace
} // namespace engine
