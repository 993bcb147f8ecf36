// A prepared SQLite statement. Prepare it once and reuse it (bind, step, reset) so that a hot
// write does not pay for parsing SQL every time.
//
// Nothing here throws: every call reports failure through its return value, and errorCode() /
// errorMessage() tell why, so a database fault can never unwind through the game loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Statement {
  public:
    /// What one step produced: a row to read, the end of the statement, or a failure.
    enum class StepResult { Row, Done, Error };

    /// An empty statement; valid() is false. Database::prepare hands out working ones.
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// True when the statement was prepared and can be run.
    bool valid() const { return stmt_ != nullptr; }

    /// Binds parameter `index` (1-based, as in SQL's ?1). Returns false on a bad index.
    bool bindInt(int index, std::int32_t value);
    bool bindInt64(int index, std::int64_t value);
    bool bindDouble(int index, double value);
    /// The text is copied, so the view may die right after the call. Embedded NULs are kept.
    bool bindText(int index, std::string_view value);
    bool bindNull(int index);

    /// Runs the statement to its next row. A write outside an explicit transaction is
    /// committed when this returns Done.
    StepResult step();
    /// Rewinds the statement so it can be stepped again; bound values stay bound.
    void reset();
    /// Sets every parameter back to NULL.
    void clearBindings();

    /// How SQLite holds one value of the current row (a column has no fixed type in SQLite).
    enum class ColumnType { Integer, Real, Text, Blob, Null };

    /// Columns of the current row (0-based). Reading a NULL gives 0, 0.0 or "".
    int columnCount() const;
    /// The column's name as the statement gives it (for SELECT *, the table's own name).
    std::string columnName(int column) const;
    ColumnType columnType(int column) const;
    bool columnIsNull(int column) const;
    std::int32_t columnInt(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;

    /// SQLite's primary result code of the last failed call on this statement (0 if none).
    int errorCode() const { return errorCode_; }
    /// A readable reason for the last failure, or empty.
    const std::string& errorMessage() const { return errorMessage_; }

  private:
    friend class Database;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    bool checkBind(int code);
    void recordError(int code);
    void finalize();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    int errorCode_ = 0;
    std::string errorMessage_;
};

} // namespace engine
