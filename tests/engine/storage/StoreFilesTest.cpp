// What a crash leaves beside the store: a -wal file holding the last sets. It is read even from
// a folder that has become read-only, and it is replayed only when it is the store's own.
#include "engine/storage/Store.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/engine/storage/Unprivileged.h"

#include <gtest/gtest.h>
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

TEST(StoreAfterCrashTest, OnlyTheStoresOwnLogIsReplayed) {
    for (bool ownLog : {true, false}) {
        SCOPED_TRACE(ownLog ? "its own log" : "another store's log");
        TempFolder scratch, other, folder;
        ASSERT_FALSE(folder.path().empty());
        const auto file = folder.path() / kStoreFileName;
        crashImage(scratch.path(), folder.path(), "ours", "ours.late");
        if (!ownLog) {
            // Another player's store, say, copied in without its log being cleared away.
            TempFolder otherScratch;
            crashImage(otherScratch.path(), other.path(), "theirs", "theirs.late");
            std::filesystem::copy_file(companion(other.path() / kStoreFileName, "-wal"),
                                       companion(file, "-wal"),
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::remove(companion(file, "-shm"));
        }
        LogCapture log;
        auto store = Store::open(file);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->getInt("ours"), 1);
        EXPECT_EQ(store->hasKey("ours.late"), ownLog);
        EXPECT_FALSE(store->hasKey("theirs"));
        EXPECT_FALSE(store->hasKey("theirs.late"));
        int strays = 0;
        for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
            strays += item.path().filename().string().rfind("prefs.db-wal.stray-", 0) == 0;
        }
        EXPECT_EQ(strays, ownLog ? 0 : 1);
        ASSERT_EQ(log.lines().size(), ownLog ? 0u : 1u);
        if (!ownLog) {
            EXPECT_NE(log.lines()[0].find("belongs to another database"), std::string::npos)
                << log.lines()[0];
        }
        store->setInt("after", 1);
        store.reset();
        EXPECT_EQ(Store::open(file)->getInt("after"), 1);
    }
}

} // namespace
} // namespace engine
