// When a set cannot be written at once: another copy of the game holding the file, a disk
// that fills up at the start or during play. The store never gives up saving for a busy file;
// a real failure pauses it until the next scene load, and nothing set meanwhile is lost.
#include "engine/storage/Database.h"
#include "engine/storage/Store.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/engine/storage/FailingVfs.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace engine {
namespace {

using testing::FailingVfs;
using testing_support::LogCapture;
using testing_support::TempFolder;

class StoreSavingTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }

    TempFolder folder;
    std::filesystem::path file = folder.path() / kStoreFileName;
    LogCapture log;
};

TEST_F(StoreSavingTest, ABusyFileHoldsSetsBackWithoutStoppingTheSaving) {
    auto store = Store::open(file);
    store->setInt("before", 1);
    // Another copy of the game in the middle of a write.
    Database other;
    ASSERT_TRUE(other.open(file));
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO preferences"
                           "(key, kind, int_value) VALUES ('theirs', 0, 9)"));

    const auto start = std::chrono::steady_clock::now();
    store->setInt("held", 2);
    store->setString("held.too", "x");
    store->checkpoint();
    const auto waited = std::chrono::steady_clock::now() - start;
    // Two sets and a scene load each wait a few milliseconds, not a second.
    EXPECT_LT(waited, std::chrono::milliseconds(200));
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->unsavedCount(), 2u);
    EXPECT_EQ(store->getInt("held"), 2);

    ASSERT_TRUE(other.exec("COMMIT"));
    // The frame's retry waits a little after a busy try, then saves.
    store->saveWaiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    store->saveWaiting();
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_TRUE(store->persistent());

    other.close();
    store.reset();
    store = Store::open(file);
    EXPECT_EQ(store->getInt("before"), 1);
    EXPECT_EQ(store->getInt("held"), 2);
    EXPECT_EQ(store->getString("held.too"), "x");
    EXPECT_EQ(store->getInt("theirs"), 9);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
}

TEST_F(StoreSavingTest, AFullDiskAtTheStartIsNamedAndSavingStartsOnceThereIsRoom) {
    // A first start, and a start with a saved file: then SQLite cannot grow the log's index
    // and calls it an I/O error.
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "a saved file" : "no file yet");
        std::filesystem::remove(file);
        if (saved) {
            Store::open(file)->setInt("before", 1);
        }
        log.clear();
        FailingVfs disk;
        disk.fillDisk(folder.path());
        auto store = Store::open(file);
        EXPECT_FALSE(store->persistent());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("disk is full"), std::string::npos) << log.lines()[0];
        EXPECT_EQ(store->getInt("before"), saved ? 1 : 0);

        store->setInt("volume", 4);
        store->checkpoint();
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->getInt("volume"), 4);
        EXPECT_EQ(log.lines().size(), 1u) << "a retry that fails again stays quiet";

        disk.freeDisk();
        store->checkpoint();
        EXPECT_TRUE(store->persistent());
        store->setInt("later", 5);
        store.reset();
        store = Store::open(file);
        EXPECT_EQ(store->getInt("volume"), 4);
        EXPECT_EQ(store->getInt("later"), 5);
    }
}

TEST_F(StoreSavingTest, AFullDiskDuringPlayPausesSavingUntilASceneLoadFindsRoom) {
    FailingVfs disk;
    auto store = Store::open(file);
    store->setInt("kept", 1);
    store->setString("cleared", "x");
    disk.fillDisk(folder.path());

    store->setInt("kept", 2);
    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("disk is full"), std::string::npos) << log.lines()[0];
    store->clear();
    store->setInt("kept", 3);
    store->setFloat("time", 61.5f);
    EXPECT_EQ(store->getInt("kept"), 3);
    EXPECT_FALSE(store->hasKey("cleared"));

    // A crash now finds the file as it was before the disk filled: never half a change.
    {
        Database raw;
        ASSERT_TRUE(raw.open(file, Database::ReadOnly));
        std::string kept, rows;
        ASSERT_TRUE(raw.queryText("SELECT int_value FROM preferences WHERE key = 'kept'", kept));
        ASSERT_TRUE(raw.queryText("SELECT count(*) FROM preferences", rows));
        EXPECT_EQ(kept, "1");
        EXPECT_EQ(rows, "2");
    }

    store->checkpoint();
    EXPECT_FALSE(store->persistent());
    disk.freeDisk();
    store->checkpoint();
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_EQ(log.lines().size(), 2u);

    store.reset();
    store = Store::open(file);
    EXPECT_EQ(store->entries().size(), 2u);
    EXPECT_EQ(store->getInt("kept"), 3);
    EXPECT_EQ(store->getFloat("time"), 61.5f);
    EXPECT_FALSE(store->hasKey("cleared"));
}

} // namespace
} // namespace engine
