// The store's inside, shared by the files that carry out its paths: opening a file
// (StoreOpen.cpp), the checks a file passes on the way in (StoreCheck.cpp), saving
// (StoreSave.cpp) and the public calls (Store.cpp). Not for use outside them.
#pragma once

#include "engine/storage/Database.h"
#include "engine/storage/Statement.h"
#include "engine/storage/Store.h"
#include "engine/storage/StoreFiles.h"
#include "engine/storage/StoreLayout.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
namespace storeimpl {

// Durability choice: WAL with synchronous=NORMAL. A commit in WAL mode is a write() into the
// -wal file, and once write() has returned the bytes belong to the kernel, so killing the game
// (even with SIGKILL) right after a set cannot lose it. What NORMAL gives up is an fsync per
// commit, i.e. protection against power loss or an OS crash, where the last few sets may be
// rolled back (the file itself stays consistent). FULL would fsync on every set, which costs
// from a fraction of a millisecond to tens of milliseconds depending on the disk: far too
// much for a call made from the game loop. The fsync happens at checkpoints instead.
//
// With Journal::SingleFile a commit writes a rollback journal, then the file, and deletes the
// journal; a kill in between leaves a hot journal that the next open rolls back, so a set that
// returned is kept just as surely. The browser keeps the file in memory and copies the folder
// to IndexedDB after each commit: it then copies one small file, never a log and a file taken
// from two different commits.
inline constexpr const char* kConnectionSetup = "PRAGMA synchronous=NORMAL;";

// Waiting for another copy of the game that holds the write lock. At open and at exit nothing
// is drawn, so the wait can be long; during play it must stay well inside a 16 ms frame. A set
// that still finds the file busy stays in memory and is tried again (kBusyRetryGap later, or
// at the next set), so a busy file never stops the saving.
inline constexpr int kOpenWaitMs = 1000;
inline constexpr int kPlayWaitMs = 4;
inline constexpr auto kBusyRetryGap = std::chrono::milliseconds(100);

// The log is folded into the database at scene loads, and also once it holds this many pages
// (1 MB with SQLite's 4 KB pages), so that a screen where the player flips a switch a thousand
// times does not grow it without end. Each set writes two pages.
inline constexpr int kLogPagesBound = 256;

// Floats go into a REAL column so the file stays readable with the sqlite3 shell. Every finite
// float comes back bit for bit, except that SQLite saves -0.0 as 0 and a NaN as NULL (read
// back as 0.0); neither means anything as a preference.
inline constexpr const char* kUpsertSql = "INSERT OR REPLACE INTO preferences"
                                          "(key, kind, int_value, real_value, text_value)"
                                          " VALUES (?1, ?2, ?3, ?4, ?5)";
inline constexpr const char* kSelectAllSql =
    "SELECT key, kind, int_value, real_value, text_value FROM preferences";
inline constexpr const char* kDeleteAllSql = "DELETE FROM preferences";

struct Value {
    Store::Kind kind = Store::Kind::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

using Values = std::unordered_map<std::string, Value>;

inline int storedKind(Store::Kind kind) {
    switch (kind) {
    case Store::Kind::Int:
        return storelayout::kStoredInt;
    case Store::Kind::Float:
        return storelayout::kStoredFloat;
    case Store::Kind::String:
        return storelayout::kStoredString;
    }
    return storelayout::kStoredInt;
}

inline bool sameValue(const Value& a, const Value& b) {
    if (a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
    case Store::Kind::Int:
        return a.intValue == b.intValue;
    case Store::Kind::Float:
        // Bitwise, so that 0.0 and -0.0 count as different and a NaN as equal to itself.
        return std::memcmp(&a.floatValue, &b.floatValue, sizeof(float)) == 0;
    case Store::Kind::String:
        return a.stringValue == b.stringValue;
    }
    return false;
}

inline Value fromEntry(const Store::Entry& entry) {
    return {entry.kind, entry.intValue, entry.floatValue, entry.stringValue};
}

inline bool isBusy(int code) {
    return code == Database::kBusy || code == Database::kLocked;
}

// The id that pairs the file with its own write-ahead log (see storefiles). Never 0.
std::uint32_t newStoreId();

// A writable connection and the statements the store runs on it.
struct Connection {
    // First, so that it is destroyed after the statements.
    std::unique_ptr<Database> db;
    Statement begin, commit, rollback, upsert, deleteAll, stampId;
    // Whether commits go into a write-ahead log (the journal asked for, and available).
    bool writesLog = false;
};

// Reads every value of a file in our layout. Rows this build cannot read (a newer build's
// kind, a value out of its range) are counted and left alone on disk.
bool loadValues(Database& database, Values& values, int& unreadable, int& code,
                std::string& reason);

} // namespace storeimpl

using storeimpl::Connection;
using storeimpl::Value;
using storeimpl::Values;

struct Store::Impl {
    enum class OpenResult { Ready, Damaged, Foreign, Unwritable };
    enum class Saving {
        // An in-memory store: nothing is ever saved.
        Never,
        On,
        // A write failed for a reason other than a busy file; tried again at scene loads.
        Paused,
    };

    std::filesystem::path file;
    Journal journal = Journal::WriteAheadLog;
    // Declared before the connections so that a database read through a copy outlives them.
    std::unique_ptr<storefiles::PrivateCopy> readCopy;
    Connection writer;
    // The saved values' source when the file cannot be written, for the services' tables.
    std::unique_ptr<Database> reader;
    Values values;
    // Store::changeCount.
    std::uint64_t changes = 0;
    // Keys set since the last commit, and whether a clear() came before them.
    std::unordered_set<std::string> unsaved;
    bool clearUnsaved = false;
    // How many Store::Batch are alive: while any is, sets wait for the outermost to commit.
    int batchDepth = 0;
    Saving saving = Saving::Never;
    // Whether the file has to be opened for writing again before saving can resume.
    bool reopenToResume = false;
    std::chrono::steady_clock::time_point nextBusyRetry;
    bool busyLogged = false;
    // A failure to save is logged once, until saving works again.
    bool failureLogged = false;
    bool checkpointFailureLogged = false;
    // Whether the log holds commits not folded into the file yet: a scene load with nothing
    // to fold skips the checkpoint (and its fsyncs), which matters most at the game's start.
    bool foldDue = false;
    // Whether the log has been started since it was last folded in: the first write after a
    // fold makes SQLite start the log over and fsync its header (see prepareLog).
    bool logStarted = false;
    // Why the last open attempt or write did not succeed.
    int failureCode = Database::kOk;
    std::string failureReason;
    // What a file in a layout that is not ours still held (see openWritable).
    std::vector<Store::Entry> salvaged;
    int unsalvageable = 0;

    OpenResult fail(int code, std::string reason);
    OpenResult openWritable(Connection& connection, Values& loaded);
    // The checks on the way in (StoreCheck.cpp). Each gives Ready when the open may go on.
    bool linkedOutOfFolder();
    OpenResult setStrayLogAside();
    OpenResult checkContents(Database& db);
    // What an unwritable file's values are read from: the file and its log, the file alone
    // (its log is not ours) or nothing (the file is damaged).
    enum class ReadSaved { All, IgnoringLog, Nothing };
    void startUnwritable(std::string reason, ReadSaved read);
    void adopt(Connection connection, Values loaded);
    bool run(Statement& statement);
    bool writeRow(const std::string& key, const Value& value);
    bool commitUnsaved();
    void pauseSaving(const std::string& what);
    void resumeSaving();
    void checkpointLog();
    // Writes the id into a log that started over without it (see Database::logStartedOver).
    void proveLogIfStartedOver();
    void prepareLog();
    void set(const std::string& key, Value value);
    const Value* find(const std::string& key, Kind kind) const;
};

} // namespace engine
