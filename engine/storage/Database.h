// A thin owner of one SQLite connection. It keeps SQLite's own header out of the rest of the
// engine and turns its C calls into ones that cannot leak a handle or throw.
//
// Used by the preference store and by anything else that keeps tables in the same file (the
// local game service's achievements and scores).
#pragma once

#include "engine/storage/Statement.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

class Database {
  public:
    /// How to open the file; combine with |.
    enum OpenFlag : unsigned {
        ReadOnly = 1u << 0,
        ReadWrite = 1u << 1,
        /// Create the file if it does not exist (with ReadWrite).
        Create = 1u << 2,
        /// Read-only, and promise SQLite that nobody changes the file meanwhile: it then takes
        /// no locks and needs no -wal/-shm files, so a database in a folder we may not write can
        /// still be read. Changes still sitting in a -wal file are not seen.
        Immutable = 1u << 3,
    };

    /// SQLite's primary result codes that callers act on (same values as in sqlite3.h).
    static constexpr int kOk = 0;
    static constexpr int kError = 1;
    static constexpr int kBusy = 5;
    static constexpr int kLocked = 6;
    static constexpr int kReadOnly = 8;
    static constexpr int kIoError = 10;
    static constexpr int kCorrupt = 11;
    static constexpr int kFull = 13;
    static constexpr int kCantOpen = 14;
    static constexpr int kConstraint = 19;
    static constexpr int kNotADatabase = 26;

    Database() = default;
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Opens `file`, closing any connection held before. Note that SQLite reads nothing at
    /// open: a file that is not a database is only reported by the first statement run on it.
    bool open(const std::filesystem::path& file, unsigned flags = ReadWrite | Create);
    /// Closes the connection. Statements still alive keep it until they are destroyed.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    /// True when the connection cannot write (opened read-only, or the file is read-only).
    bool isReadOnly() const;
    const std::filesystem::path& file() const { return file_; }

    /// Runs one or more SQL statements, ignoring any rows they produce.
    bool exec(const std::string& sql);
    /// Prepares one statement; check valid() on the result. `reused` tells SQLite the
    /// statement will be kept and run many times.
    Statement prepare(std::string_view sql, bool reused = true);
    /// Runs one statement and gives the first column of its first row as text (for PRAGMAs).
    /// False if it fails or returns no row.
    bool queryText(std::string_view sql, std::string& result);

    /// How long a statement waits for another connection's lock before failing with kBusy.
    void setBusyTimeout(int milliseconds);

    /// Turns SQLite's automatic checkpoints off and counts instead how many pages the
    /// write-ahead log holds after each commit (logPages), so the owner picks the moment.
    void trackLogSize();
    /// Pages in the write-ahead log after the last commit on this connection (0 until
    /// trackLogSize, and again after a checkpoint lets the log start over).
    int logPages() const { return log_ ? log_->pages : 0; }
    /// True once after a commit on this connection (after trackLogSize) that found the log
    /// empty or wholly folded in, and so started it over: the log then holds that commit
    /// alone. Reading it clears it.
    bool logStartedOver();

    /// The rowid of the last successful INSERT on this connection.
    std::int64_t lastInsertRowId() const;
    /// Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    /// Called after every transaction that any connection commits (null: nobody). The browser
    /// platform copies the files to lasting storage from there. The call comes from inside
    /// SQLite's commit, so it may only take note and act later.
    static void setCommitObserver(void (*observer)());

    /// SQLite's primary result code of the last failure on this connection (0 if none).
    int errorCode() const { return errorCode_; }
    /// A readable reason for the last failure, or empty.
    const std::string& errorMessage() const { return errorMessage_; }

  private:
    /// `handle`: the connection that failed, when it is not (yet) this one's.
    void recordError(int code, const char* message, sqlite3* handle = nullptr);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    // What SQLite's hook notes after each commit. On the heap so that the hook keeps a valid
    // address when the Database is moved.
    struct LogState {
        sqlite3* db = nullptr;
        int pages = 0;
        // Pages this connection had written (SQLite's count) at the last commit.
        int writtenBefore = 0;
        bool startedOver = false;
    };
    std::unique_ptr<LogState> log_;
    int errorCode_ = 0;
    std::string errorMessage_;
};

} // namespace engine
