/*
 * Checks the Database and Statement wrappers against real SQLite files in a temporary folder. Most
 * tests share a fixture that opens a new file, then run SQL through exec or through prepare, bind,
 * step and the column readers. Failures are expected as return values, with the code and message
 * read afterwards from the object that failed. The commit observer is set on the class, not on one
 * connection, so the test that uses it also clears it.
 */
#include "engine/storage/Database.h"

#include "support/TempFolder.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace engine {
namespace {

class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty path, `file` would be a bare relative name and land in the working
        // directory. A fatal failure here also keeps the test body from running.
        ASSERT_FALSE(folder.path().empty());
        ASSERT_TRUE(database.open(file)) << database.errorMessage();
    }

    // The order of these members matters: `file` is built from `folder`, and `database` comes last
    // so that it is destroyed before the folder object.
    testing_support::TempFolder folder;
    std::filesystem::path file = folder.path() / "test.db";
    Database database;
};

int commitsSeen = 0;
void countCommit() {
    ++commitsSeen;
}

TEST_F(DatabaseTest, TheCommitObserverHearsEveryCommittedTransactionAndNothingElse) {
    // The counter is global and keeps its value when tests are repeated in one process, so it
    // starts from zero here.
    commitsSeen = 0;
    Database::setCommitObserver(&countCommit);
    ASSERT_TRUE(database.exec("CREATE TABLE t(v INTEGER);"));
    ASSERT_TRUE(database.exec("INSERT INTO t VALUES (1);"));
    EXPECT_EQ(commitsSeen, 2) << "each statement outside a transaction commits by itself";
    ASSERT_TRUE(
        database.exec("BEGIN; INSERT INTO t VALUES (2); INSERT INTO t VALUES (3); COMMIT;"));
    EXPECT_EQ(commitsSeen, 3) << "one transaction, one commit";
    ASSERT_TRUE(database.exec("BEGIN; INSERT INTO t VALUES (4); ROLLBACK;"));
    std::string count;
    ASSERT_TRUE(database.queryText("SELECT count(*) FROM t", count));
    // Rows 1, 2 and 3 remain; row 4 went with the rollback. The count comes back as text, hence
    // "3" in quotes.
    EXPECT_EQ(count, "3");
    EXPECT_EQ(commitsSeen, 3) << "a rolled-back transaction is no commit";
    Database::setCommitObserver(nullptr);
    ASSERT_TRUE(database.exec("INSERT INTO t VALUES (5);"));
    EXPECT_EQ(commitsSeen, 3);
}

TEST_F(DatabaseTest, BindsAndReadsEveryColumnType) {
    ASSERT_TRUE(database.exec("CREATE TABLE t(i INTEGER, big INTEGER, d REAL, s TEXT, n);"));
    Statement insert = database.prepare("INSERT INTO t VALUES (?1, ?2, ?3, ?4, ?5)");
    ASSERT_TRUE(insert.valid()) << database.errorMessage();

    // The length is given because construction from the bare literal would stop at the NUL and
    // keep only "a".
    const std::string withNul("a\0b", 3);
    const auto bigValue = std::numeric_limits<std::int64_t>::max();
    ASSERT_TRUE(insert.bindInt(1, std::numeric_limits<std::int32_t>::min()));
    ASSERT_TRUE(insert.bindInt64(2, bigValue));
    ASSERT_TRUE(insert.bindDouble(3, -2.5));
    // The temporary string is gone before step runs, so this row comes out right only if the
    // binding does not depend on the caller's string.
    ASSERT_TRUE(insert.bindText(4, std::string("temporary ") + "text"));
    ASSERT_TRUE(insert.bindNull(5));
    EXPECT_EQ(insert.step(), Statement::StepResult::Done);
    EXPECT_EQ(database.lastInsertRowId(), 1);
    EXPECT_EQ(database.changes(), 1);

    // The same statement again: bindings survive reset, so only some are replaced.
    insert.reset();
    // Parameters 1, 2, 3 and 5 keep their values, so the second row has the same big number with a
    // new text.
    ASSERT_TRUE(insert.bindText(4, withNul));
    EXPECT_EQ(insert.step(), Statement::StepResult::Done);
    insert.reset();
    // Every parameter is NULL from here on, which makes the third row all NULL.
    insert.clearBindings();
    EXPECT_EQ(insert.step(), Statement::StepResult::Done);

    Statement select = database.prepare("SELECT i, big, d, s, n FROM t ORDER BY rowid");
    ASSERT_TRUE(select.valid());
    EXPECT_EQ(select.columnCount(), 5);
    ASSERT_EQ(select.step(), Statement::StepResult::Row);
    // Columns count from 0 while parameters count from 1, so parameter 1 is read back as column 0.
    EXPECT_EQ(select.columnInt(0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(select.columnInt64(1), bigValue);
    EXPECT_EQ(select.columnDouble(2), -2.5);
    EXPECT_EQ(select.columnText(3), "temporary text");
    EXPECT_TRUE(select.columnIsNull(4));
    EXPECT_FALSE(select.columnIsNull(3));
    ASSERT_EQ(select.step(), Statement::StepResult::Row);
    EXPECT_EQ(select.columnText(3), withNul);
    EXPECT_EQ(select.columnInt64(1), bigValue);
    ASSERT_EQ(select.step(), Statement::StepResult::Row);
    EXPECT_TRUE(select.columnIsNull(0));
    // A NULL reads as 0 or as empty text, so only columnIsNull tells it from a stored 0 or "".
    EXPECT_EQ(select.columnInt(0), 0);
    EXPECT_EQ(select.columnText(3), "");
    EXPECT_EQ(select.step(), Statement::StepResult::Done);
}

TEST_F(DatabaseTest, FailuresAreReportedNotThrown) {
    EXPECT_FALSE(database.exec("CREATE TABL broken"));
    EXPECT_EQ(database.errorCode(), Database::kError);
    EXPECT_NE(database.errorMessage().find("syntax error"), std::string::npos);

    EXPECT_FALSE(database.prepare("SELECT * FROM nowhere").valid());
    EXPECT_NE(database.errorMessage().find("nowhere"), std::string::npos);
    // One Statement holds one SQL statement: a second one is refused, while a trailing semicolon
    // and white space are accepted.
    EXPECT_FALSE(database.prepare("SELECT 1; SELECT 2").valid());
    EXPECT_TRUE(database.prepare("SELECT 1;  \n").valid());

    ASSERT_TRUE(database.exec("CREATE TABLE u(k TEXT PRIMARY KEY); INSERT INTO u VALUES ('a');"));
    Statement insert = database.prepare("INSERT INTO u VALUES (?1)");
    // The SQL has only ?1, so index 2 is refused, and the statement stays usable for the next
    // bind.
    EXPECT_FALSE(insert.bindText(2, "out of range"));
    ASSERT_TRUE(insert.bindText(1, "a"));
    EXPECT_EQ(insert.step(), Statement::StepResult::Error);
    EXPECT_EQ(insert.errorCode(), Database::kConstraint);
    EXPECT_NE(insert.errorMessage().find("UNIQUE"), std::string::npos);

    Statement empty;
    EXPECT_EQ(empty.step(), Statement::StepResult::Error);
    EXPECT_FALSE(empty.bindInt(1, 1));

    database.close();
    EXPECT_FALSE(database.exec("SELECT 1"));
    EXPECT_FALSE(database.prepare("SELECT 1").valid());
    // `insert` outlives the connection here; destroying it afterwards must be safe (the
    // sanitizer build would catch a use after free).
}

TEST_F(DatabaseTest, NonDatabaseFileFailsAtFirstStatement) {
    database.close();
    // The stream is a temporary, so it is flushed and closed at the end of this line, before the
    // file is opened again.
    std::ofstream(file, std::ios::binary) << std::string(2048, '#');
    ASSERT_TRUE(database.open(file)); // SQLite reads nothing yet
    std::string result;
    EXPECT_FALSE(database.queryText("PRAGMA integrity_check", result));
    EXPECT_EQ(database.errorCode(), Database::kNotADatabase);
}

TEST_F(DatabaseTest, OpeningAMissingFileWithoutCreateFails) {
    Database other;
    // ReadWrite alone does not create a file, unlike the default flags used by the fixture.
    EXPECT_FALSE(other.open(folder.path() / "absent.db", Database::ReadWrite));
    EXPECT_EQ(other.errorCode(), Database::kCantOpen);
    EXPECT_FALSE(other.isOpen());
}

TEST(DatabaseImmutableTest, ReadsAFileWhoseFolderNameLooksLikeUriSyntax) {
    testing_support::TempFolder folder;
    // In a URI, # and ? end the path and %41 stands for A, so this path put into one unescaped
    // would name another file.
    const auto awkward = folder.path() / "a b#c?d%41e&immutable=0";
    ASSERT_TRUE(std::filesystem::create_directory(awkward));
    const auto file = awkward / "x.db";
    {
        // The inner scope ends the writer before the reader opens, since SQLite takes an immutable
        // file as one that nobody changes and does no locking on it.
        Database writer;
        ASSERT_TRUE(writer.open(file));
        ASSERT_TRUE(writer.exec("CREATE TABLE t(v); INSERT INTO t VALUES (42);"));
    }
    Database reader;
    ASSERT_TRUE(reader.open(file, Database::Immutable)) << reader.errorMessage();
    EXPECT_TRUE(reader.isReadOnly());
    std::string value;
    ASSERT_TRUE(reader.queryText("SELECT v FROM t", value)) << reader.errorMessage();
    EXPECT_EQ(value, "42");
    EXPECT_FALSE(reader.exec("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(reader.errorCode(), Database::kReadOnly);
}

} // namespace
} // namespace engine
