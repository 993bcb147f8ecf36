/*
 * Runs one prepared SQLite statement and hands out its values. The usual round is to bind, step
 * while reading columns after each Row, then reset before binding again; SQLite refuses a bind on
 * a statement that is part-way through its rows. An empty or moved-from statement can still be
 * called: binds return false, step reports an error and the column readers give zero, empty text
 * or Null. db_ serves only to look up why a call failed.
 */
#include "engine/storage/Statement.h"

#include "engine/storage/FullDisk.h"

#include <sqlite3.h>
#include <utility>

namespace engine {

Statement::~Statement() {
    finalize();
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)),
      errorCode_(other.errorCode_), errorMessage_(std::move(other.errorMessage_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held so far has to be finalized here; once overwritten, it would keep its
        // connection open for good.
        finalize();
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        errorCode_ = other.errorCode_;
        errorMessage_ = std::move(other.errorMessage_);
    }
    return *this;
}

void Statement::finalize() {
    if (stmt_ != nullptr) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

void Statement::recordError(int code) {
    // SQLite keeps just the latest message per connection, so it is copied before another call on
    // db_ can replace it.
    errorMessage_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    fulldisk::nameFullDisk(db_, code, errorMessage_);
    errorCode_ = code & 0xff;
}

bool Statement::checkBind(int code) {
    if (code == SQLITE_OK) {
        return true;
    }
    recordError(code);
    return false;
}

bool Statement::bindInt(int index, std::int32_t value) {
    // Without a statement the && returns false and records nothing, so errorCode() keeps its
    // earlier value.
    return stmt_ != nullptr && checkBind(sqlite3_bind_int(stmt_, index, value));
}

bool Statement::bindInt64(int index, std::int64_t value) {
    return stmt_ != nullptr && checkBind(sqlite3_bind_int64(stmt_, index, value));
}

bool Statement::bindDouble(int index, double value) {
    return stmt_ != nullptr && checkBind(sqlite3_bind_double(stmt_, index, value));
}

// The length goes in as bytes, not counted up to a NUL. A view whose data() is null is bound as
// NULL, not as empty text.
bool Statement::bindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so callers may pass temporaries.
    return stmt_ != nullptr &&
           checkBind(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8));
}

bool Statement::bindNull(int index) {
    return stmt_ != nullptr && checkBind(sqlite3_bind_null(stmt_, index));
}

Statement::StepResult Statement::step() {
    if (stmt_ == nullptr) {
        recordError(SQLITE_MISUSE);
        return StepResult::Error;
    }
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) {
        return StepResult::Row;
    }
    if (code == SQLITE_DONE) {
        return StepResult::Done;
    }
    recordError(code);
    return StepResult::Error;
}

void Statement::reset() {
    if (stmt_ != nullptr) {
        // sqlite3_reset repeats the code of a failed step; step() has already reported it.
        sqlite3_reset(stmt_);
    }
}

void Statement::clearBindings() {
    if (stmt_ != nullptr) {
        sqlite3_clear_bindings(stmt_);
    }
}

int Statement::columnCount() const {
    return stmt_ != nullptr ? sqlite3_column_count(stmt_) : 0;
}

std::string Statement::columnName(int column) const {
    const char* name = stmt_ != nullptr ? sqlite3_column_name(stmt_, column) : nullptr;
    return name != nullptr ? name : "";
}

Statement::ColumnType Statement::columnType(int column) const {
    // Ask before columnText or another converting read: SQLite may convert the value in place,
    // after which the type no longer tells how it was stored.
    switch (stmt_ != nullptr ? sqlite3_column_type(stmt_, column) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_FLOAT:
        return ColumnType::Real;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    default:
        return ColumnType::Null;
    }
}

bool Statement::columnIsNull(int column) const {
    return stmt_ == nullptr || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int32_t Statement::columnInt(int column) const {
    // A wider integer loses its upper bits: 4294967301 (2^32 + 5) reads as 5, so large values need
    // columnInt64.
    return stmt_ != nullptr ? sqlite3_column_int(stmt_, column) : 0;
}

std::int64_t Statement::columnInt64(int column) const {
    return stmt_ != nullptr ? sqlite3_column_int64(stmt_, column) : 0;
}

double Statement::columnDouble(int column) const {
    return stmt_ != nullptr ? sqlite3_column_double(stmt_, column) : 0.0;
}

std::string Statement::columnText(int column) const {
    if (stmt_ == nullptr) {
        return {};
    }
    // Fetch the text before its length: that is the order SQLite documents as safe.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr || bytes <= 0) {
        return {};
    }
    // A copy, so it outlives the next step or reset, which ends SQLite's own buffer; built from
    // the byte count, it keeps embedded NULs.
    return std::string(text, static_cast<std::size_t>(bytes));
}

} // namespace engine
