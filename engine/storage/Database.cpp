/*
 * Owns one SQLite connection and reports what goes wrong on it through return values plus a stored
 * code and message. open must succeed first: on a closed connection the calls fail or give neutral
 * answers instead of reaching SQLite. A recorded failure stays until another failure or an open
 * replaces it; a later success does not clear it. trackLogSize sets up a hook that notes the log's
 * size after commits, and logPages and logStartedOver read those notes. The commit observer is
 * shared by the connections of the whole process.
 */
#include "engine/storage/Database.h"

#include "engine/storage/FullDisk.h"

#include <cctype>
#include <sqlite3.h>
#include <utility>

namespace engine {

// The header repeats these numbers so that it need not include sqlite3.h; a difference in one
// compared here stops the build.
static_assert(Database::kOk == SQLITE_OK && Database::kError == SQLITE_ERROR &&
              Database::kBusy == SQLITE_BUSY && Database::kReadOnly == SQLITE_READONLY &&
              Database::kIoError == SQLITE_IOERR && Database::kCorrupt == SQLITE_CORRUPT &&
              Database::kFull == SQLITE_FULL && Database::kCantOpen == SQLITE_CANTOPEN &&
              Database::kConstraint == SQLITE_CONSTRAINT &&
              Database::kNotADatabase == SQLITE_NOTADB);

namespace {

// An immutable open needs a URI; every byte outside the unreserved set is percent-encoded so a
// folder name with '?', '#' or '%' in it cannot be read as URI syntax.
std::string immutableUri(const std::filesystem::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' ||
                                c == '_' || c == '~';
        if (unreserved) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // High half first: a space (0x20) becomes %20 and '#' (0x23) becomes %23, so "/a b#1"
            // ends as file:/a%20b%231?immutable=1. c is unsigned, so a UTF-8 byte such as 0xC3
            // gives the indexes 12 and 3, not a negative one.
            uri += hex[c >> 4];
            uri += hex[c & 0xf];
        }
    }
    return uri + "?immutable=1";
}

void (*commitObserver)() = nullptr;

// Runs inside SQLite's commit; a result other than 0 would turn the commit into a rollback.
int noteCommit(void*) {
    if (commitObserver != nullptr) {
        commitObserver();
    }
    return 0; // the commit goes ahead
}

bool onlyWhitespace(const char* text) {
    for (; *text != '\0'; ++text) {
        if (!std::isspace(static_cast<unsigned char>(*text))) {
            return false;
        }
    }
    return true;
}

} // namespace

Database::~Database() {
    close();
}

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), file_(std::move(other.file_)),
      log_(std::move(other.log_)), errorCode_(other.errorCode_),
      errorMessage_(std::move(other.errorMessage_)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        // Lets go of the connection held so far before its handle is overwritten; without the self
        // check above, x = x would close its own.
        close();
        db_ = std::exchange(other.db_, nullptr);
        file_ = std::move(other.file_);
        log_ = std::move(other.log_);
        errorCode_ = other.errorCode_;
        errorMessage_ = std::move(other.errorMessage_);
    }
    return *this;
}

void Database::recordError(int code, const char* message, sqlite3* handle) {
    errorMessage_ = message != nullptr ? message : sqlite3_errstr(code);
    // The system's error number is kept per connection. A failed open passes its own handle, as
    // db_ is still null then.
    fulldisk::nameFullDisk(handle != nullptr ? handle : db_, code, errorMessage_);
    // The low byte is the primary code: an extended 522 (0x20a) is kept as 10, which is kIoError.
    errorCode_ = code & 0xff;
}

void Database::setCommitObserver(void (*observer)()) {
    commitObserver = observer;
}

bool Database::open(const std::filesystem::path& file, unsigned flags) {
    // A reopened connection starts without log tracking and without the busy timeout, so both have
    // to be set again.
    close();
    file_ = file;
    errorCode_ = SQLITE_OK;
    errorMessage_.clear();

    std::string name = file.string();
    int sqliteFlags = 0;
    // Immutable wins over the other flags, and ReadWrite over ReadOnly. Create counts only with
    // ReadWrite, so Create alone opens read-only.
    if ((flags & Immutable) != 0) {
        name = immutableUri(file);
        sqliteFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    } else if ((flags & ReadWrite) != 0) {
        sqliteFlags = SQLITE_OPEN_READWRITE | ((flags & Create) != 0 ? SQLITE_OPEN_CREATE : 0);
    } else {
        sqliteFlags = SQLITE_OPEN_READONLY;
    }

    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &handle, sqliteFlags, nullptr);
    if (code != SQLITE_OK) {
        // SQLite hands back a handle even when the open fails; it carries the reason.
        recordError(code, handle != nullptr ? sqlite3_errmsg(handle) : nullptr, handle);
        sqlite3_close_v2(handle);
        return false;
    }
    db_ = handle;
    sqlite3_commit_hook(db_, &noteCommit, nullptr);
    // Extended codes stay off: callers compare against the primary codes above.
    return true;
}

void Database::close() {
    if (db_ != nullptr) {
        // close_v2 defers the close until the last statement is finalized, so the order in
        // which a Database and its Statements are destroyed never matters.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    log_.reset();
}

bool Database::isReadOnly() const {
    // A closed connection counts as read-only, so callers need no separate isOpen() check before
    // deciding to write.
    return db_ == nullptr || sqlite3_db_readonly(db_, "main") != 0;
}

bool Database::exec(const std::string& sql) {
    if (db_ == nullptr) {
        recordError(SQLITE_MISUSE, "database is not open");
        return false;
    }
    char* message = nullptr;
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        // Copies the text, so it has to come before the free; a null message falls back to
        // SQLite's text for the code.
        recordError(code, message);
        sqlite3_free(message);
        return false;
    }
    return true;
}

Statement Database::prepare(std::string_view sql, bool reused) {
    if (db_ == nullptr) {
        recordError(SQLITE_MISUSE, "database is not open");
        return {};
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // A view need not end in a NUL, so the length goes along; tail then points just past the first
    // statement.
    const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                        reused ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    if (code != SQLITE_OK) {
        recordError(code, sqlite3_errmsg(db_));
        return {};
    }
    // Empty text or a lone comment prepares without an error but yields no statement.
    if (stmt == nullptr) {
        recordError(SQLITE_ERROR, "no SQL statement to prepare");
        return {};
    }
    // A second statement after the first would silently never run; refuse it instead.
    const std::string rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (!onlyWhitespace(rest.c_str())) {
        sqlite3_finalize(stmt);
        recordError(SQLITE_ERROR, "more than one SQL statement given to prepare");
        return {};
    }
    return Statement(db_, stmt);
}

bool Database::queryText(std::string_view sql, std::string& result) {
    // Run once and finalized on every way out, so it is not marked as reused. `result` changes
    // only when a row came; a NULL column gives empty text and true.
    Statement statement = prepare(sql, false);
    if (!statement.valid()) {
        return false;
    }
    switch (statement.step()) {
    case Statement::StepResult::Row:
        result = statement.columnText(0);
        return true;
    case Statement::StepResult::Done:
        recordError(SQLITE_ERROR, "query returned no row");
        return false;
    case Statement::StepResult::Error:
        break;
    }
    // The failure was recorded on the statement, which ends here; copying it lets the caller ask
    // the Database.
    recordError(statement.errorCode(), statement.errorMessage().c_str());
    return false;
}

void Database::setBusyTimeout(int milliseconds) {
    if (db_ != nullptr) {
        sqlite3_busy_timeout(db_, milliseconds);
    }
}

namespace {

// Pages the connection has written: one per frame into a write-ahead log.
int pagesWrittenBy(sqlite3* db) {
    int current = 0, highest = 0;
    // The last 0 leaves the counter running, so two readings can be subtracted.
    if (sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &current, &highest, 0) != SQLITE_OK) {
        return 0;
    }
    return current;
}

} // namespace

void Database::trackLogSize() {
    if (db_ == nullptr) {
        return;
    }
    log_ = std::make_unique<LogState>();
    log_->db = db_;
    // Pages written before tracking began must not count toward the first commit noted.
    log_->writtenBefore = pagesWrittenBy(db_);
    // A WAL hook of our own replaces SQLite's automatic checkpoint, which is itself one.
    sqlite3_wal_hook(
        db_,
        [](void* state, sqlite3*, const char*, int count) {
            auto& log = *static_cast<LogState*>(state);
            // With 40 pages written before and 43 now, this commit wrote 3: a count of 3 means a
            // fresh log, a count of 12 means it was added to older frames.
            const int written = pagesWrittenBy(log.db);
            // A log holding no more frames than this commit wrote holds this commit alone.
            if (count == written - log.writtenBefore) {
                log.startedOver = true;
            }
            log.writtenBefore = written;
            log.pages = count;
            return SQLITE_OK;
        },
        log_.get());
}

bool Database::logStartedOver() {
    if (!log_) {
        return false;
    }
    return std::exchange(log_->startedOver, false);
}

std::int64_t Database::lastInsertRowId() const {
    return db_ != nullptr ? sqlite3_last_insert_rowid(db_) : 0;
}

int Database::changes() const {
    return db_ != nullptr ? sqlite3_changes(db_) : 0;
}

} // namespace engine
