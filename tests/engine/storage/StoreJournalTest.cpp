// Commits kept in the store's file alone (Store::Journal::SingleFile), as the browser needs:
// it copies the folder to IndexedDB after each commit, and the copy of the file by itself must
// hold every set that returned, whatever else the folder held before.
#include "engine/storage/Database.h"
#include "engine/storage/Store.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::LogCapture;
using testing_support::TempFolder;

class StoreJournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        ASSERT_FALSE(copyFolder.path().empty());
    }

    /// Copies the store's file and nothing beside it, as a copy of one changed file would,
    /// and opens the copy.
    std::unique_ptr<Store> openCopyOfFileAlone() {
        const auto copy = copyFolder.path() / kStoreFileName;
        std::filesystem::remove(copy);
        std::filesystem::copy_file(file, copy);
        return Store::open(copy, Store::Journal::SingleFile);
    }

    bool companion(const char* suffix) const {
        return std::filesystem::exists(file.string() + suffix);
    }

    TempFolder folder;
    TempFolder copyFolder;
    std::filesystem::path file = folder.path() / kStoreFileName;
    LogCapture log;
};

TEST_F(StoreJournalTest, EverySetIsInTheFileAloneOnceItReturns) {
    auto store = Store::open(file, Store::Journal::SingleFile);
    ASSERT_TRUE(store->persistent());
    for (int i = 0; i < 5; ++i) {
        store->setInt("FightOne", 40 + i);
        store->setString("SoundOFFON", i % 2 == 0 ? "OFF" : "ON");
        // The game service's tables commit through the same connection.
        ASSERT_TRUE(store->database()->exec(
            "CREATE TABLE IF NOT EXISTS gameservice_scores(leaderboard TEXT, score INTEGER,"
            " posted_at TEXT);"
            "INSERT INTO gameservice_scores VALUES ('board', " +
            std::to_string(i) + ", 'today')"));
        EXPECT_FALSE(companion("-wal"));
        EXPECT_FALSE(companion("-journal"));

        auto copy = openCopyOfFileAlone();
        EXPECT_EQ(copy->getInt("FightOne"), 40 + i);
        EXPECT_EQ(copy->getString("SoundOFFON"), i % 2 == 0 ? "OFF" : "ON");
        std::string rows;
        ASSERT_TRUE(copy->database()->queryText("SELECT count(*) FROM gameservice_scores", rows));
        EXPECT_EQ(rows, std::to_string(i + 1));
    }
    EXPECT_EQ(log.lines(LogLevel::Warning), std::vector<std::string>{});
}

TEST_F(StoreJournalTest, AFileSavedWithALogIsSwitchedOverWithNothingLost) {
    {
        // Sets left in the write-ahead log, never folded in (no scene load before the end).
        auto store = Store::open(file);
        for (int i = 0; i < 20; ++i) {
            store->setInt("k" + std::to_string(i), i);
        }
        Database reader;
        ASSERT_TRUE(reader.open(file, Database::ReadOnly));
        std::string mode;
        ASSERT_TRUE(reader.queryText("PRAGMA journal_mode", mode));
        ASSERT_EQ(mode, "wal");
    }
    auto store = Store::open(file, Store::Journal::SingleFile);
    EXPECT_FALSE(companion("-wal"));
    EXPECT_FALSE(companion("-shm"));
    auto copy = openCopyOfFileAlone();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(copy->getInt("k" + std::to_string(i)), i);
    }
    // And back: the desktop's journal comes back for a file the browser saved.
    copy.reset();
    store.reset();
    store = Store::open(file);
    store->setInt("again", 1);
    EXPECT_TRUE(companion("-wal"));
    EXPECT_EQ(store->getInt("k19"), 19);
}

} // namespace
} // namespace engine
