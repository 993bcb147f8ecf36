// Kills a process in the middle of a stream of sets and checks that every set that had
// returned before the kill is in the file afterwards; runs two copies of the game on one
// folder and checks that neither stops saving nor loses a value.
//
// Both are loops of chance: `bb_tests --gtest_filter='StoreCrashTest*' --gtest_repeat=100`
// measures them over many runs (docs/architecture.md, "The store").
#include "engine/storage/Database.h"
#include "engine/storage/Store.h"
#include "support/TempFolder.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

// Runs in the forked child: never returns into the test framework.
[[noreturn]] void setKeysForever(const std::filesystem::path& file, Store::Journal journal,
                                 int reportFd) {
    auto store = Store::open(file, journal);
    if (!store->persistent()) {
        _exit(2);
    }
    for (std::int32_t i = 0; i < 10'000'000; ++i) {
        store->setInt("k" + std::to_string(i), i);
        // Checkpoints too, so that the kill can also land inside one.
        if (i % 64 == 63) {
            store->checkpoint();
        }
        // Reported only once the set has returned: these are the sets promised to be saved.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            _exit(3);
        }
    }
    _exit(0);
}

// Reads whole indices from the pipe until `wanted` are in (0: until the writer is gone).
void readIndices(int fd, std::vector<std::int32_t>& indices, std::string& pending,
                 std::size_t wanted) {
    char buffer[4096];
    while (wanted == 0 || indices.size() < wanted) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t used = 0;
        for (; used + sizeof(std::int32_t) <= pending.size(); used += sizeof(std::int32_t)) {
            std::int32_t index = 0;
            std::memcpy(&index, pending.data() + used, sizeof index);
            indices.push_back(index);
        }
        pending.erase(0, used);
    }
}

// Both journals: the desktop's write-ahead log and the browser's file alone.
class StoreKillTest : public ::testing::TestWithParam<Store::Journal> {};

TEST_P(StoreKillTest, EveryReturnedSetSurvivesSigkill) {
    testing_support::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::filesystem::path file = folder.path() / kStoreFileName;

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        setKeysForever(file, GetParam(), fds[1]);
    }
    close(fds[1]);

    std::vector<std::int32_t> reported;
    std::string pending;
    readIndices(fds[0], reported, pending, 400);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Sets that returned between the last read and the kill were reported too.
    readIndices(fds[0], reported, pending, 0);
    close(fds[0]);

    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself, status " << status;
    ASSERT_GE(reported.size(), 400u);
    for (std::size_t i = 0; i < reported.size(); ++i) {
        ASSERT_EQ(reported[i], static_cast<std::int32_t>(i));
    }

    {
        Database database;
        ASSERT_TRUE(database.open(file, Database::ReadWrite));
        std::string verdict;
        ASSERT_TRUE(database.queryText("PRAGMA integrity_check", verdict))
            << database.errorMessage();
        EXPECT_EQ(verdict, "ok");
    }

    auto store = Store::open(file, GetParam());
    ASSERT_TRUE(store->persistent());
    for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(item.path().filename().string().find(".corrupt-"), std::string::npos)
            << "the store was moved aside as damaged";
    }
    int lost = 0;
    for (std::int32_t index : reported) {
        const std::string key = "k" + std::to_string(index);
        lost += !store->hasKey(key) || store->getInt(key) != index;
    }
    EXPECT_EQ(lost, 0) << "values lost of " << reported.size() << " committed";
    // At most the one set in flight at the kill is there beyond the reported ones.
    EXPECT_LE(store->entries().size(), reported.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(StoreCrashTest, StoreKillTest,
                         ::testing::Values(Store::Journal::WriteAheadLog,
                                           Store::Journal::SingleFile),
                         [](const auto& info) {
                             return info.param == Store::Journal::SingleFile ? "SingleFile"
                                                                             : "WriteAheadLog";
                         });

// One copy of the game: sets of its own keys and of one key both copies share, with scene
// loads in between. Exit status 0 when it saved all along, 1 when its store stopped saving,
// 2 when values were still unsaved at the end.
[[noreturn]] void playAlongside(const std::filesystem::path& file, const std::string& name) {
    auto store = Store::open(file);
    bool savedAllAlong = store->persistent();
    for (int i = 0; i < 300; ++i) {
        store->setInt(name + std::to_string(i), i);
        store->setString("shared", name + std::to_string(i));
        store->saveWaiting();
        if (i % 30 == 29) {
            store->checkpoint();
        }
        savedAllAlong = savedAllAlong && store->persistent();
    }
    const bool allSaved = store->saveNow();
    _exit(!savedAllAlong ? 1 : !allSaved ? 2 : 0);
}

TEST(StoreCrashTest, TwoCopiesOnOneFolderBothKeepSaving) {
    testing_support::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::filesystem::path file = folder.path() / kStoreFileName;
    const char* names[] = {"left.", "right."};
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            playAlongside(file, names[c]);
        }
    }
    for (int c = 0; c < 2; ++c) {
        int status = 0;
        ASSERT_EQ(waitpid(children[c], &status, 0), children[c]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << names[c] << " status " << status << " (exit 1: stopped saving, 2: values unsaved)";
    }
    auto store = Store::open(file);
    int lost = 0;
    for (const char* name : names) {
        for (int i = 0; i < 300; ++i) {
            lost += store->getInt(name + std::to_string(i)) != i;
        }
    }
    EXPECT_EQ(lost, 0);
    const std::string shared = store->getString("shared");
    EXPECT_TRUE(shared == "left.299" || shared == "right.299") << shared;
}

} // namespace
} // namespace engine
