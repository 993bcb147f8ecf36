/*
 * Puts the preference store through its public calls: values set and read back, batches, log
 * folding, damaged files, files that cannot be written, and the choice of data folder. The
 * file-backed tests share one fixture that holds a temporary folder, the store's path in it, the
 * open store and the captured log. A typical test sets values, reopens the same path as a restart
 * would, and reads again, so the first reads check memory and the later ones the file. Log lines
 * are counted as well, since trouble is expected to be reported once and normal work to stay
 * quiet. Helpers that open their own connections show what is committed, as opposed to what the
 * store holds in memory.
 */
#include "engine/storage/Store.h"

#include "engine/storage/Database.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/engine/storage/Unprivileged.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

using testing_support::LogCapture;
using testing_support::TempFolder;

class StoreTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running. With an empty folder path, `file`
    // would be a bare name and the store would land in the working directory.
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }

    /// Closes the current store (if any) and opens the file again, as a restart would.
    Store& reopen() {
        // The old store must close first. Assignment alone would open the new one while the old
        // one still held the file, which is no restart.
        store.reset();
        store = Store::open(file);
        // The reference lasts until the next reopen(), which destroys this store.
        return *store;
    }

    std::uintmax_t fileSize(const std::filesystem::path& path) {
        // The overload with an error code does not throw, so a missing file gives 0, the same as
        // an empty one. Log size checks rely on that.
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        return error ? 0 : size;
    }

    TempFolder folder;
    // Built from `folder`, which must therefore stay declared above it. Members are destroyed in
    // reverse order, so the store closes before its folder goes.
    std::filesystem::path file = folder.path() / kStoreFileName;
    std::unique_ptr<Store> store;
    LogCapture log;
};

// Compares representations, since == would take 0.0f and -0.0f for the same value.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(StoreTest, MissingKeysReadAsDefaults) {
    // The same reads run against a file-backed store and a memory-only one, as both must give the
    // same defaults.
    reopen();
    const auto memoryOnly = Store::inMemory();
    for (Store* s : {store.get(), memoryOnly.get()}) {
        EXPECT_FALSE(s->hasKey("missing"));
        EXPECT_EQ(s->getInt("missing"), 0);
        EXPECT_EQ(s->getFloat("missing"), 0.0f);
        EXPECT_EQ(s->getString("missing"), "");
        // Checked after the reads, so a lookup that quietly created its key would show up here.
        EXPECT_TRUE(s->entries().empty());
    }
    EXPECT_TRUE(log.lines().empty());
}

struct KindCase {
    std::string key;
    // Says which one of the three values below counts; the other two are filler that no helper
    // stores or compares.
    Store::Kind kind;
    std::int32_t intValue;
    float floatValue;
    std::string stringValue;
};

void setCase(Store& store, const KindCase& c) {
    switch (c.kind) {
    case Store::Kind::Int:
        store.setInt(c.key, c.intValue);
        break;
    case Store::Kind::Float:
        store.setFloat(c.key, c.floatValue);
        break;
    case Store::Kind::String:
        store.setString(c.key, c.stringValue);
        break;
    }
}

// Reads with the two wrong kinds first (they must give defaults), then the right one, which
// must still give the stored value.
void expectStored(const Store& store, const KindCase& c) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store.hasKey(c.key));
    if (c.kind != Store::Kind::Int) {
        EXPECT_EQ(store.getInt(c.key), 0);
    }
    if (c.kind != Store::Kind::Float) {
        EXPECT_EQ(store.getFloat(c.key), 0.0f);
    }
    if (c.kind != Store::Kind::String) {
        EXPECT_EQ(store.getString(c.key), "");
    }
    switch (c.kind) {
    case Store::Kind::Int:
        EXPECT_EQ(store.getInt(c.key), c.intValue);
        break;
    case Store::Kind::Float:
        // Bits are compared so that a float rounded on its way through the file, such as 0.1f or
        // the smallest denormal, fails the test.
        EXPECT_TRUE(sameBits(store.getFloat(c.key), c.floatValue)) << store.getFloat(c.key);
        break;
    case Store::Kind::String:
        EXPECT_EQ(store.getString(c.key), c.stringValue);
        break;
    }
}

TEST_F(StoreTest, ValuesKeepTheirKindAndSurviveReopening) {
    using Kind = Store::Kind;
    // Chosen for the edges of each kind. A stored 0 or empty string must differ from a missing
    // key, 3.0f must not turn into an int, nor "42" into a number. The string with a NUL passes
    // its length, 4 + 1 + 5 = 10, because the plain constructor would stop after "left".
    const std::vector<KindCase> cases = {
        {"int.min", Kind::Int, std::numeric_limits<std::int32_t>::min(), 0, ""},
        {"int.max", Kind::Int, std::numeric_limits<std::int32_t>::max(), 0, ""},
        {"int.zero", Kind::Int, 0, 0, ""},
        {"float.fraction", Kind::Float, 0, 0.1f, ""},
        {"float.negative", Kind::Float, 0, -1234.5678f, ""},
        {"float.smallest", Kind::Float, 0, std::numeric_limits<float>::denorm_min(), ""},
        {"float.largest", Kind::Float, 0, std::numeric_limits<float>::max(), ""},
        {"float.whole", Kind::Float, 0, 3.0f, ""},
        {"string.empty", Kind::String, 0, 0, ""},
        {"string.unicode", Kind::String, 0, 0, "Wahlkampf \xE2\x80\x94 \xE6\x8A\x95\xE7\xA5\xA8"},
        {"string.embedded.nul", Kind::String, 0, 0, std::string("left\0right", 10)},
        {"string.digits", Kind::String, 0, 0, "42"},
    };
    reopen();
    for (const KindCase& c : cases) {
        setCase(*store, c);
    }
    // Read only once the whole list is set, so a set that disturbed another key would be noticed.
    for (const KindCase& c : cases) {
        expectStored(*store, c);
    }
    reopen();
    EXPECT_TRUE(store->persistent());
    // One entry for each case: the wrong-kind reads above added none and the reopening lost none.
    EXPECT_EQ(store->entries().size(), cases.size());
    for (const KindCase& c : cases) {
        expectStored(*store, c);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, OverwriteReplacesValueAndKind) {
    reopen();
    store->setInt("round", 1);
    store->setInt("round", 2);
    store->setInt("round", 1); // back to an earlier value: must still be saved
    store->setInt("side", 0);
    store->setFloat("side", 0.0f); // same number, other kind
    store->setString("name", "first");
    store->setInt("name", 7);
    // The first pass checks memory, and the reopen at its end makes the second pass check what was
    // saved.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before reopening" : "after reopening");
        EXPECT_EQ(store->getInt("round"), 1);
        EXPECT_EQ(store->getInt("side"), 0);
        EXPECT_TRUE(store->hasKey("side"));
        ASSERT_EQ(store->entries().size(), 3u);
        // The sorted keys are name, round, side, so index 2 is "side". Its kind is checked
        // directly because getInt gives 0 both for a stored int 0 and for a float read as the
        // wrong kind.
        EXPECT_EQ(store->entries()[2].kind, Store::Kind::Float);
        EXPECT_EQ(store->getString("name"), "");
        EXPECT_EQ(store->getInt("name"), 7);
        reopen();
    }
}

TEST_F(StoreTest, EntriesAreSortedByKeyWithTheirValues) {
    reopen();
    store->setString("zeta", "last");
    store->setInt("alpha", 5);
    store->setFloat("Mid", 2.5f); // upper case sorts before lower case
    store->setInt("alpha.b", 6);
    // Copied out of the freshly opened store, so the order checked is the one it has after
    // loading, not the order of the sets. "alpha" comes before "alpha.b" because a prefix sorts
    // first.
    const std::vector<Store::Entry> entries = reopen().entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "Mid");
    EXPECT_EQ(entries[0].kind, Store::Kind::Float);
    EXPECT_EQ(entries[0].floatValue, 2.5f);
    EXPECT_EQ(entries[1].key, "alpha");
    EXPECT_EQ(entries[1].intValue, 5);
    EXPECT_EQ(entries[2].key, "alpha.b");
    EXPECT_EQ(entries[3].key, "zeta");
    EXPECT_EQ(entries[3].kind, Store::Kind::String);
    EXPECT_EQ(entries[3].stringValue, "last");
}

TEST_F(StoreTest, ClearRemovesEveryKeyOnDiskToo) {
    reopen();
    store->setInt("a", 1);
    store->setString("b", "two");
    store->clear();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(reopen().entries().empty());
    // The same value as before the clear must be written again, not skipped as unchanged.
    store->setInt("a", 1);
    EXPECT_EQ(reopen().getInt("a"), 1);
    // Only "a" came back, so the clear had removed "b" from the file and not just from memory.
    EXPECT_EQ(store->entries().size(), 1u);
}

// Counts the committed rows through a second, read-only connection, those still in the write-ahead
// log included. A failed open or query also gives 0, so callers should expect a count above 0.
std::size_t rowsSeenByAnotherConnection(const std::filesystem::path& file) {
    Database database;
    std::string rows;
    if (!database.open(file, Database::ReadOnly) ||
        !database.queryText("SELECT count(*) FROM preferences", rows)) {
        return 0;
    }
    return std::stoul(rows);
}

TEST_F(StoreTest, ABatchCommitsItsSetsTogetherWhenTheOutermostEnds) {
    reopen();
    store->setInt("before", 1);
    {
        // The batch lasts as long as this named object; an unnamed temporary would end on the same
        // line and group nothing.
        const Store::Batch outer(*store);
        store->setInt("a", 1);
        store->clear();
        {
            const Store::Batch inner(*store);
            store->setString("b", "two");
            store->setFloat("c", 3.0f);
        }
        // Reads see every set at once; the file sees none until the outer batch ends.
        EXPECT_FALSE(store->hasKey("before"));
        // The inner batch has ended by now and its values can be read, yet its end must not have
        // committed anything.
        EXPECT_EQ(store->getString("b"), "two");
        // The one row is "before", committed ahead of the batch. Memory has already cleared it,
        // but the file still holds it.
        EXPECT_EQ(rowsSeenByAnotherConnection(file), 1u);
        // Four changes were made inside the batch (a set, a clear and two more sets) but 3 are
        // expected, so this is not a plain count of calls.
        EXPECT_EQ(store->unsavedCount(), 3u);
    }
    EXPECT_EQ(store->unsavedCount(), 0u);
    // The clear and the later sets arrived together: "before" and "a" are gone, "b" and "c" are
    // the two rows.
    EXPECT_EQ(rowsSeenByAnotherConnection(file), 2u);
    const Store& again = reopen();
    EXPECT_FALSE(again.hasKey("before"));
    EXPECT_FALSE(again.hasKey("a"));
    EXPECT_FLOAT_EQ(again.getFloat("c"), 3.0f);
}

// Gives 0 when the open or the query fails too, for instance while the table itself is still only
// in the log.
std::size_t rowsInDatabaseFileAlone(const std::filesystem::path& file) {
    // An immutable open ignores the -wal file, so it sees only what was checkpointed.
    Database database;
    std::string rows;
    if (!database.open(file, Database::Immutable) ||
        !database.queryText("SELECT count(*) FROM preferences", rows)) {
        return 0;
    }
    return std::stoul(rows);
}

TEST_F(StoreTest, WriteAheadLogIsFoldedInAtCheckpointOrPastItsBound) {
    reopen();
    // Each set commits two pages; 100 sets stay below the log's bound of 256 pages, so they
    // are all still in the log.
    const int sets = 100;
    for (int i = 0; i < sets; ++i) {
        store->setInt("key" + std::to_string(i), i);
    }
    // A low estimate on purpose: 100 sets at two pages come to about 200 pages, and this asks for
    // the bytes of 100.
    EXPECT_GE(fileSize(file.string() + "-wal"), sets * 4096u);
    EXPECT_EQ(rowsInDatabaseFileAlone(file), 0u);
    store->checkpoint();
    EXPECT_EQ(rowsInDatabaseFileAlone(file), static_cast<std::size_t>(sets));
    // Set after the checkpoint, so for now it is in the log and not in the file alone.
    store->setInt("after", 1);

    // A thousand flips of one switch on one screen, with no scene load in between: the log
    // is folded in whenever it passes its bound, so it stays near 1 MB instead of growing.
    for (int i = 0; i < 1000; ++i) {
        store->setString("switch", i % 2 == 0 ? "ON" : "OFF");
    }
    // A log frame is a 4096-byte page plus a 24-byte header, and the log starts with 32 bytes of
    // its own. 260 frames allow a little over the bound of 256, as a commit may step past it: 260
    // * 4120 + 32 = 1,071,232 bytes. Unfolded, a thousand two-page sets would take about 8 MB.
    EXPECT_LE(fileSize(file.string() + "-wal"), 260 * (4096u + 24u) + 32u);
    // The checkpoint left exactly 100 rows here, so more than that proves a later fold without
    // another checkpoint() call.
    EXPECT_GT(rowsInDatabaseFileAlone(file), static_cast<std::size_t>(sets));
    EXPECT_TRUE(log.lines().empty());
    reopen();
    // The 100 numbered keys plus "after" and "switch". The last flip has i = 999, which is odd,
    // hence "OFF" below.
    EXPECT_EQ(store->entries().size(), static_cast<std::size_t>(sets + 2));
    EXPECT_EQ(store->getInt("key99"), 99);
    EXPECT_EQ(store->getInt("after"), 1);
    EXPECT_EQ(store->getString("switch"), "OFF");
}

TEST_F(StoreTest, ALoadWithNothingToFoldWritesNothingAndTheLogIsStartedInSpareTime) {
    reopen().setInt("size", 2);
    reopen(); // closed cleanly: the log was folded in and emptied
    const std::string wal = file.string() + "-wal";
    ASSERT_EQ(fileSize(wal), 0u);
    store->checkpoint(); // the game's first scene load
    EXPECT_EQ(fileSize(wal), 0u) << "no write, so no fsync, on the way to the first frame";
    store->prepareLog();
    // prepareLog() does the first write to the log itself, without a set to cause it.
    EXPECT_GT(fileSize(wal), 0u);
    const std::uintmax_t started = fileSize(wal);
    store->prepareLog();
    EXPECT_EQ(fileSize(wal), started) << "once is enough";

    // A different value from the 2 saved earlier, so there is a real change to write.
    store->setInt("size", 1);
    store->checkpoint();
    EXPECT_EQ(rowsInDatabaseFileAlone(file), 1u) << "a load after a set still folds it in";
    reopen();
    EXPECT_EQ(store->getInt("size"), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, OtherTablesShareTheDatabaseFile) {
    reopen();
    // Fatal, because the lines below use the pointer, and a memory-only store gives null.
    ASSERT_NE(store->database(), nullptr);
    // The local game service's table, as it keeps it.
    ASSERT_TRUE(
        store->database()->exec("CREATE TABLE gameservice_scores(leaderboard TEXT,"
                                " score INTEGER, posted_at TEXT);"
                                "INSERT INTO gameservice_scores VALUES ('left', 120, '');"));
    store->setInt("volume", 8);
    reopen();
    std::string points;
    // Finding the row also shows that reopening accepted the extra table and did not move the file
    // aside.
    ASSERT_TRUE(store->database()->queryText("SELECT score FROM gameservice_scores", points));
    EXPECT_EQ(points, "120");
    EXPECT_EQ(store->getInt("volume"), 8);
    // Only preferences count as entries; the row in the other table does not.
    EXPECT_EQ(store->entries().size(), 1u);
}

TEST(InMemoryStoreTest, KeepsValuesWithoutAFile) {
    auto store = Store::inMemory();
    store->setInt("a", 3);
    store->setString("b", "x");
    // With no file behind the store this has nothing to fold, and the values must come through it
    // unchanged.
    store->checkpoint();
    EXPECT_EQ(store->getInt("a"), 3);
    EXPECT_EQ(store->getString("b"), "x");
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->file().empty());
    EXPECT_EQ(store->database(), nullptr);
    store->clear();
    EXPECT_FALSE(store->hasKey("a"));
}

TEST(InMemoryStoreTest, TheChangeCountMovesWithEveryChangeAndOnlyThen) {
    auto store = Store::inMemory();
    struct Step {
        const char* what;
        void (*act)(Store&);
        bool moves;
    };
    // The steps share one store and run in order, so each relies on what the earlier ones left:
    // the second repeats the 1 just set, and the fifth stores 2 again as a float.
    const Step steps[] = {
        {"a new key", [](Store& s) { s.setInt("size", 1); }, true},
        {"the same value again", [](Store& s) { s.setInt("size", 1); }, false},
        {"reads", [](Store& s) { (void)s.getInt("size"), (void)s.hasKey("size"); }, false},
        {"another value", [](Store& s) { s.setInt("size", 2); }, true},
        {"the same number as another kind", [](Store& s) { s.setFloat("size", 2.0f); }, true},
        {"a string", [](Store& s) { s.setString("name", "x"); }, true},
        {"a clear", [](Store& s) { s.clear(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::uint64_t before = store->changeCount();
        step.act(*store);
        // Only whether the count moved is checked, not by how much.
        EXPECT_EQ(store->changeCount() != before, step.moves);
    }
}

// --- Damaged files -------------------------------------------------------------------------

struct DamageCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Runs before the test opens its store, and must leave the damaged file in place with nothing
    // holding it open.
    void (*damage)(const std::filesystem::path& file);
};

// GoogleTest finds this by argument type and prints the name; otherwise it would dump the struct's
// raw bytes.
void PrintTo(const DamageCase& damageCase, std::ostream* out) {
    *out << damageCase.name;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
    // string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeGarbage(const std::filesystem::path& file) {
    // The junk log beside the file is part of the case: it must not stop a fresh store from
    // starting under the same name.
    writeBytes(file, std::string(5000, 'x') + "this was never a database");
    writeBytes(file.string() + "-wal", "not a log either");
}

// A real store whose pages after the first (the schema) are overwritten: the header is valid,
// so this gets past the first statement and must be caught by the integrity check or a read.
void overwritePages(const std::filesystem::path& file) {
    {
        // The inner scope closes the store before the overwriting starts, so no open connection
        // writes to the file afterwards.
        auto store = Store::open(file);
        // Some 60,000 bytes of values, which fill well over the four pages that the overwriting
        // relies on.
        for (int i = 0; i < 300; ++i) {
            store->setString("key" + std::to_string(i), std::string(200, 'v'));
        }
    }
    // Opening for both reading and writing keeps the content; an output stream by itself would
    // empty the file.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // Skips the first 4096-byte page and then overwrites pages two to four, bytes 4096 to 16383.
    out.seekp(4096);
    out << std::string(3 * 4096, '\x5a');
}

// Takes only the parameter interface, because StoreTest already is a test class and TestWithParam
// would bring in a second one.
class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndStoreStartsEmpty) {
    GetParam().damage(file);
    // Taken before the store sees the file, to compare with the copy moved aside.
    const std::string damagedBytes = readBytes(file);
    // One of the damage functions opens a store of its own, so its log lines must not count below.
    log.clear();

    reopen();
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->entries().empty());
    ASSERT_EQ(log.lines().size(), 1u);

    std::vector<std::filesystem::path> aside;
    for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = item.path().filename().string();
        // The whole name must match, so a companion with a further suffix such as "-wal" is not
        // counted.
        if (std::regex_match(name, std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})"))) {
            aside.push_back(item.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos) << log.lines()[0];
    // The damaged file is kept byte for byte, so whatever it holds can still be examined.
    EXPECT_EQ(readBytes(aside[0]), damagedBytes);

    store->setInt("fresh", 1);
    EXPECT_EQ(reopen().getInt("fresh"), 1);
    EXPECT_TRUE(store->persistent());
    // Still the one line from the first open: the replacement file opens without complaint.
    EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest,
                         ::testing::Values(DamageCase{"NotADatabase", writeGarbage},
                                           DamageCase{"OverwrittenPages", overwritePages}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Files that cannot be written ----------------------------------------------------------

TEST_F(StoreTest, FolderThatCannotBeCreatedKeepsValuesInMemory) {
    // A plain file where the folder should be: works even for root, who ignores permissions.
    writeBytes(folder.path() / "blocker", "");
    // Replaces the fixture's path before the first open. A folder cannot be made beneath a plain
    // file, so creation fails.
    file = folder.path() / "blocker" / kStoreFileName;
    reopen();
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(log.lines().size(), 1u);
    store->setInt("volume", 4);
    store->setString("name", "x");
    store->checkpoint();
    EXPECT_EQ(store->getInt("volume"), 4);
    EXPECT_EQ(store->getString("name"), "x");
    // Neither the sets nor the checkpoint reported the same trouble again.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(StoreTest, ReadOnlyFolderKeepsValuesInMemoryUntilItCanBeWrittenAgain) {
    // Permissions do not bind root, so the body runs without privileges. A non-empty result is the
    // reason it could not, used for the skip at the end.
    const std::string skipped = testing::runWithoutPrivileges(folder.path(), [&] {
        reopen().setInt("saved", 11);
        // Closed while the folder can still be written, so that 11 is saved before the permissions
        // change.
        store.reset();
        // Existing files can still be found and read, but none can be created in the folder.
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
        log.clear();

        reopen();
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(log.lines().size(), 1u);
        // The saved value is still loaded, although nothing can be written back.
        EXPECT_EQ(store->getInt("saved"), 11);
        store->setInt("saved", 12);
        store->setInt("new", 5);
        store->checkpoint();
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->getInt("saved"), 12);
        EXPECT_EQ(store->getInt("new"), 5);
        EXPECT_EQ(log.lines().size(), 1u);

        // The player mends the folder; the next scene load saves what was set meanwhile, and
        // what the file adds counts as a change for those who keep what they read.
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
        const std::uint64_t before = store->changeCount();
        store->checkpoint();
        EXPECT_TRUE(store->persistent());
        EXPECT_NE(store->changeCount(), before);
        reopen();
        // The value set while saving was impossible wins over the older 11 in the file.
        EXPECT_EQ(store->getInt("saved"), 12);
        EXPECT_EQ(store->getInt("new"), 5);
    });
    if (!skipped.empty()) {
        // Skipping returns from the function it stands in, so it has to be here and not inside the
        // lambda.
        GTEST_SKIP() << skipped;
    }
}

// --- Where the store lives -----------------------------------------------------------------

class EnvironmentGuard {
  public:
    explicit EnvironmentGuard(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& name : names_) {
            const char* value = std::getenv(name.c_str());
            // The text is copied, since a later setenv may invalidate the pointer. An unset
            // variable is kept apart from an empty one, so that it is unset again and not left
            // empty.
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Restoring in the destructor also covers a test that returns early.
    ~EnvironmentGuard() {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            set(names_[i], saved_[i]);
        }
    }
    static void set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

  private:
    std::vector<std::string> names_;
    // Runs parallel to names_: entry i is the value that names_[i] had at the start.
    std::vector<std::optional<std::string>> saved_;
};

TEST(DefaultDataDirTest, PrefersOverrideThenEnvironment) {
    EnvironmentGuard guard({"BALLOTBRAWL_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    using Maybe = std::optional<std::string>;
    struct Case {
        const char* override;
        Maybe dataDir, xdg, home;
        const char* expected;
    };
    // Ordered by precedence: the argument, the game's own variable, XDG_DATA_HOME, HOME, then a
    // relative folder. The first two are used as given, while the others get the game's folder
    // added. Empty counts as unset, and a relative XDG_DATA_HOME is passed over for HOME.
    const Case cases[] = {
        {"/o", "/d", "/x", "/h", "/o"},
        {"", "/d", "/x", "/h", "/d"},
        {"", std::nullopt, "/x", "/h", "/x/ballotbrawl"},
        {"", "", "/x", "/h", "/x/ballotbrawl"},
        {"", std::nullopt, "relative", "/h", "/h/.local/share/ballotbrawl"},
        {"", std::nullopt, std::nullopt, "/h", "/h/.local/share/ballotbrawl"},
        {"", std::nullopt, "", "/h", "/h/.local/share/ballotbrawl"},
        {"", std::nullopt, std::nullopt, std::nullopt, "ballotbrawl"},
    };
    for (const Case& c : cases) {
        // All three variables are set or unset for each case, so nothing carries over from the one
        // before.
        EnvironmentGuard::set("BALLOTBRAWL_DATA_DIR", c.dataDir);
        EnvironmentGuard::set("XDG_DATA_HOME", c.xdg);
        EnvironmentGuard::set("HOME", c.home);
        EXPECT_EQ(defaultDataDir(c.override), std::filesystem::path(c.expected))
            << "override=" << c.override << " data=" << c.dataDir.value_or("(unset)")
            << " xdg=" << c.xdg.value_or("(unset)") << " home=" << c.home.value_or("(unset)");
    }
}

} // namespace
} // namespace engine
