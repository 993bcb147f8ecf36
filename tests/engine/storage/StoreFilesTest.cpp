// What a crash leaves beside the store: a -wal file holding the last sets. It is read even from
// a folder that has become read-only, and it is replayed only when it is the store's own.
#include "engine/storage/Database.h"
#include "engine/storage/Store.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/engine/storage/Unprivileged.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace engine {
namespace {

using testing_support::LogCapture;
using testing_support::TempFolder;

std::filesystem::path companion(const std::filesystem::path& file, const char* suffix) {
    return file.string() + suffix;
}

/// Leaves in `to` the files a crash of a running game would: `early` folded into the
/// database, `late` only in its -wal.
void crashImage(const std::filesystem::path& scratch, const std::filesystem::path& to,
                const std::string& early, const std::string& late) {
    const auto file = scratch / kStoreFileName;
    auto store = Store::open(file);
    store->setInt(early, 1);
    store->checkpoint();
    store->setInt(late, 2);
    // Copied while the store is open: exactly what a kill at this moment leaves on disk.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::copy_file(companion(file, suffix), companion(to / kStoreFileName, suffix),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST(StoreAfterCrashTest, AReadOnlyFolderStillGivesWhatTheLogHolds) {
    for (bool indexLeft : {true, false}) {
        SCOPED_TRACE(indexLeft ? "log and its index left" : "log without its index");
        TempFolder scratch, folder;
        ASSERT_FALSE(folder.path().empty());
        const auto file = folder.path() / kStoreFileName;
        crashImage(scratch.path(), folder.path(), "checkpointed", "in.log");
        if (!indexLeft) {
            std::filesystem::remove(companion(file, "-shm"));
        }
        const std::string skipped = testing::runWithoutPrivileges(folder.path(), [&] {
            std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
            LogCapture log;
            auto store = Store::open(file);
            EXPECT_FALSE(store->persistent());
            EXPECT_EQ(store->getInt("checkpointed"), 1);
            EXPECT_EQ(store->getInt("in.log"), 2);
            EXPECT_EQ(log.lines().size(), 1u);
            store->setInt("in.memory", 3);
            store->checkpoint();
            EXPECT_EQ(store->getInt("in.memory"), 3);
            std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
        });
        if (!skipped.empty()) {
            GTEST_SKIP() << skipped;
        }
    }
}

// Another copy of the game folds the log in; the next commit here, a set or a row of the game
// service's, starts the log over without the id in it. The store notices (at the set, or at
// the next frame's saveWaiting) and writes the id, so that a crash after it still leaves a log
// shown to be its own.
TEST(StoreAfterCrashTest, ALogStartedOverUnderAnotherCopysFoldIsStillShownToBeOurs) {
    for (const bool serviceFirst : {false, true}) {
        SCOPED_TRACE(serviceFirst ? "a service's row first" : "a set first");
        TempFolder folder, crashed;
        ASSERT_FALSE(folder.path().empty());
        const auto file = folder.path() / kStoreFileName;
        auto store = Store::open(file);
        store->setInt("early", 1);
        ASSERT_TRUE(store->database()->exec("CREATE TABLE gameservice_scores(leaderboard TEXT,"
                                            " score INTEGER, posted_at TEXT)"));
        Database otherCopy;
        ASSERT_TRUE(otherCopy.open(file));
        std::string busy;
        ASSERT_TRUE(otherCopy.queryText("PRAGMA wal_checkpoint(PASSIVE)", busy));
        ASSERT_EQ(busy, "0");
        if (serviceFirst) {
            ASSERT_TRUE(
                store->database()->exec("INSERT INTO gameservice_scores VALUES ('b', 7, '')"));
            store->saveWaiting();
        } else {
            store->setInt("late", 2);
        }
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::copy_file(companion(file, suffix),
                                       companion(crashed.path() / kStoreFileName, suffix));
        }
        std::filesystem::remove(companion(crashed.path() / kStoreFileName, "-shm"));
        LogCapture log;
        auto after = Store::open(crashed.path() / kStoreFileName);
        EXPECT_EQ(after->getInt("early"), 1);
        EXPECT_EQ(after->getInt("late"), serviceFirst ? 0 : 2);
        std::string scores;
        ASSERT_TRUE(
            after->database()->queryText("SELECT count(*) FROM gameservice_scores", scores));
        EXPECT_EQ(scores, serviceFirst ? "1" : "0");
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
}

// Leaves in `to` a -wal that an ordinary SQLite client wrote into another file: `schema` made
// and `late` set in a log of its own. With `schema` empty the file is another store, and the
// client's log holds no page 1, which carries the store's id.
void foreignLog(const std::filesystem::path& scratch, const std::filesystem::path& to,
                const std::string& schema) {
    const auto file = scratch / kStoreFileName;
    if (schema.empty()) {
        auto other = Store::open(file);
        other->setInt("theirs", 1);
    }
    Database client;
    ASSERT_TRUE(client.open(file));
    ASSERT_TRUE(client.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;" + schema +
                            "INSERT OR REPLACE INTO preferences VALUES('theirs.late', 0, 2, NULL,"
                            " NULL)"))
        << client.errorMessage();
    std::filesystem::copy_file(companion(file, "-wal"), companion(to / kStoreFileName, "-wal"),
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(StoreAfterCrashTest, OnlyALogShownToBeTheStoresOwnIsReplayed) {
    enum class Log { Own, OtherStoresWithItsId, OtherStoresWithoutPageOne, OtherProgramsLog };
    for (Log kind : {Log::Own, Log::OtherStoresWithItsId, Log::OtherStoresWithoutPageOne,
                     Log::OtherProgramsLog}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TempFolder scratch, other, folder;
        ASSERT_FALSE(folder.path().empty());
        const auto file = folder.path() / kStoreFileName;
        crashImage(scratch.path(), folder.path(), "ours", "ours.late");
        if (kind == Log::OtherStoresWithItsId) {
            // Another player's store, say, copied in without its log being cleared away.
            TempFolder otherScratch;
            crashImage(otherScratch.path(), other.path(), "theirs", "theirs.late");
            std::filesystem::copy_file(companion(other.path() / kStoreFileName, "-wal"),
                                       companion(file, "-wal"),
                                       std::filesystem::copy_options::overwrite_existing);
        } else if (kind == Log::OtherStoresWithoutPageOne) {
            foreignLog(other.path(), folder.path(), "");
        } else if (kind == Log::OtherProgramsLog) {
            foreignLog(other.path(), folder.path(),
                       "CREATE TABLE preferences(key PRIMARY KEY, a, b, c, d) WITHOUT ROWID;");
        }
        if (kind != Log::Own) {
            std::filesystem::remove(companion(file, "-shm"));
        }
        const bool own = kind == Log::Own;
        LogCapture log;
        auto store = Store::open(file);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->getInt("ours"), 1);
        EXPECT_EQ(store->hasKey("ours.late"), own);
        EXPECT_FALSE(store->hasKey("theirs"));
        EXPECT_FALSE(store->hasKey("theirs.late"));
        int strays = 0;
        for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
            strays += item.path().filename().string().rfind("prefs.db-wal.stray-", 0) == 0;
        }
        EXPECT_EQ(strays, own ? 0 : 1);
        ASSERT_EQ(log.lines().size(), own ? 0u : 1u);
        if (!own) {
            EXPECT_NE(log.lines()[0].find("cannot be shown to be its own"), std::string::npos)
                << log.lines()[0];
        }
        store->setInt("after", 1);
        store.reset();
        EXPECT_EQ(Store::open(file)->getInt("after"), 1);
    }
}

// Through a link the store would write wherever it leads. A link out of the data folder, to a
// file or to nothing yet, is refused; one inside it, or a data folder that is itself a link,
// is used as the file it names.
TEST(StoreLinksTest, AStoreFileLinkedOutOfTheDataFolderIsNeitherReadNorWritten) {
    struct Case {
        const char* name;
        const char* linked;  // which of the store's files is the link
        const char* leadsTo; // relative to the scratch folder holding "data" and "outside"
        bool refused;
    };
    const Case cases[] = {
        {"to a file outside", "", "outside/theirs.db", true},
        {"dangling, outside", "", "outside/missing.db", true},
        {"its log, outside", "-wal", "outside/theirs.db-wal", true},
        {"to a file inside", "", "data/kept/real.db", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder scratch;
        ASSERT_FALSE(scratch.path().empty());
        const auto data = scratch.path() / "data";
        std::filesystem::create_directories(data / "kept");
        std::filesystem::create_directories(scratch.path() / "outside");
        const std::string theirs = "another program's bytes";
        std::ofstream(scratch.path() / "outside" / "theirs.db") << theirs;
        const auto file = data / kStoreFileName;
        std::filesystem::create_symlink(scratch.path() / c.leadsTo, companion(file, c.linked));

        LogCapture log;
        auto store = Store::open(file);
        EXPECT_EQ(store->persistent(), !c.refused);
        store->setInt("volume", 4);
        EXPECT_EQ(store->getInt("volume"), 4);
        store.reset();
        if (c.refused) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find("outside the data folder"), std::string::npos)
                << log.lines()[0];
            EXPECT_FALSE(std::filesystem::exists(scratch.path() / "outside" / "missing.db"));
            std::ifstream in(scratch.path() / "outside" / "theirs.db");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), theirs);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path() / "outside"),
                                    std::filesystem::directory_iterator()),
                      1);
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
            EXPECT_EQ(Store::open(file)->getInt("volume"), 4);
        }
    }
}

TEST(StoreLinksTest, ADataFolderThatIsALinkIsUsedAsItIs) {
    TempFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    std::filesystem::create_directories(scratch.path() / "real");
    std::filesystem::create_directory_symlink(scratch.path() / "real", scratch.path() / "data");
    const auto file = scratch.path() / "data" / kStoreFileName;
    LogCapture log;
    Store::open(file)->setInt("volume", 5);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "real" / kStoreFileName));
    EXPECT_EQ(Store::open(file)->getInt("volume"), 5);
}

} // namespace
} // namespace engine
