#include "engine/storage/StoreLayout.h"

#include "engine/storage/Database.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::storelayout {

const char* const kCreateTable = "CREATE TABLE IF NOT EXISTS preferences("
                                 "key TEXT PRIMARY KEY NOT NULL,"
                                 "kind INTEGER NOT NULL,"
                                 "int_value INTEGER,"
                                 "real_value REAL,"
                                 "text_value TEXT) WITHOUT ROWID";

// SQLite keeps the statement from its name on, after "CREATE TABLE" ("IF NOT EXISTS" goes).
const char* const kTableAsStored = "CREATE TABLE preferences("
                                   "key TEXT PRIMARY KEY NOT NULL,"
                                   "kind INTEGER NOT NULL,"
                                   "int_value INTEGER,"
                                   "real_value REAL,"
                                   "text_value TEXT) WITHOUT ROWID";

namespace {

constexpr const char* kTable = "preferences";
// The tables the local game service keeps beside the preferences (GameServicesTables.cpp).
// Any other table makes the file another program's, whatever else it holds.
constexpr const char* kServiceTables[] = {"gameservice_achievements", "gameservice_scores"};
constexpr const char* kSchemaSql = "SELECT type, name, tbl_name, sql FROM sqlite_master";
// More rows than the game has keys by far; a file holding millions is not worth reading.
constexpr int kMostRowsSalvaged = 10'000;

std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool serviceTable(const std::string& lowerName) {
    for (const char* table : kServiceTables) {
        if (lowerName == table) {
            return true;
        }
    }
    return false;
}

} // namespace

bool check(Database& database, Verdict& verdict, std::string& reason) {
    verdict = Verdict::Ours;
    reason.clear();
    Statement schema = database.prepare(kSchemaSql, false);
    if (!schema.valid()) {
        return false;
    }
    auto refuse = [&](Verdict found, const std::string& why) {
        // The first unreadable finding decides, and names the reason; else the first finding.
        if (verdict == Verdict::Ours ||
            (found == Verdict::ForeignUnreadable && verdict != Verdict::ForeignUnreadable)) {
            reason = why;
        }
        if (verdict != Verdict::ForeignUnreadable) {
            verdict = found;
        }
    };
    Statement::StepResult step;
    while ((step = schema.step()) == Statement::StepResult::Row) {
        const std::string type = schema.columnText(0);
        const std::string name = schema.columnText(1);
        const std::string sql = schema.columnText(3);
        // SQLite's names are case-blind: "PREFERENCES" is our table too.
        const bool preferences = lowerCase(name) == kTable;
        const bool virtualTable =
            type == "table" && startsWith(lowerCase(sql), "create virtual table");
        if (type == "trigger") {
            refuse(Verdict::ForeignReadable, "it holds a trigger, '" + name + "'");
        } else if (type == "view") {
            refuse(preferences ? Verdict::ForeignUnreadable : Verdict::ForeignReadable,
                   "it holds a view, '" + name + "'");
        } else if (virtualTable) {
            refuse(preferences ? Verdict::ForeignUnreadable : Verdict::ForeignReadable,
                   "it holds a virtual table, '" + name + "'");
        } else if (preferences && (type != "table" || sql != kTableAsStored)) {
            refuse(Verdict::ForeignReadable,
                   "its preferences table is not laid out as this game makes it");
        } else if (type == "index" && lowerCase(schema.columnText(2)) == kTable) {
            // A unique index of someone else's could make every set fail.
            refuse(Verdict::ForeignReadable,
                   "it holds an index on the preferences, '" + name + "'");
        } else if (type == "table" && !preferences && !serviceTable(lowerCase(name)) &&
                   !startsWith(lowerCase(name), "sqlite_")) {
            // Adopting it would add our table to another program's file and switch that file
            // to our journal for good.
            refuse(Verdict::ForeignReadable,
                   "it holds a table this game never makes, '" + name + "'");
        }
    }
    return step == Statement::StepResult::Done;
}

bool readRow(const Statement& row, const Columns& columns, Store::Entry& entry) {
    using Type = Statement::ColumnType;
    auto type = [&](int column) { return column < 0 ? Type::Null : row.columnType(column); };
    if (columns.key < 0 || type(columns.key) != Type::Text || type(columns.kind) != Type::Integer) {
        return false;
    }
    entry.key = row.columnText(columns.key);
    entry.intValue = 0;
    entry.floatValue = 0.0f;
    entry.stringValue.clear();
    // A NULL value reads as its kind's default, as a missing key would: SQLite itself stores
    // a NaN float as NULL. A missing column is no such value: the row cannot be read.
    const std::int64_t kind = row.columnInt64(columns.kind);
    const int valueColumn = kind == kStoredInt     ? columns.intValue
                            : kind == kStoredFloat ? columns.realValue
                                                   : columns.textValue;
    if (valueColumn < 0) {
        return false;
    }
    switch (kind) {
    case kStoredInt: {
        entry.kind = Store::Kind::Int;
        if (type(columns.intValue) == Type::Null) {
            return true;
        }
        const std::int64_t value = row.columnInt64(columns.intValue);
        if (type(columns.intValue) != Type::Integer ||
            value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        entry.intValue = static_cast<std::int32_t>(value);
        return true;
    }
    case kStoredFloat: {
        entry.kind = Store::Kind::Float;
        const Type stored = type(columns.realValue);
        if (stored == Type::Null) {
            return true;
        }
        const double value = row.columnDouble(columns.realValue);
        // A finite double beyond float's range has no float to become.
        if ((stored != Type::Real && stored != Type::Integer) ||
            (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())) {
            return false;
        }
        entry.floatValue = static_cast<float>(value);
        return true;
    }
    case kStoredString:
        entry.kind = Store::Kind::String;
        if (type(columns.textValue) == Type::Null) {
            return true;
        }
        if (type(columns.textValue) != Type::Text) {
            return false;
        }
        entry.stringValue = row.columnText(columns.textValue);
        return true;
    default:
        return false;
    }
}

std::vector<Store::Entry> salvage(Database& database, int& skipped) {
    std::vector<Store::Entry> entries;
    skipped = 0;
    // Nothing from the file goes into this SQL: the columns are found by the names SQLite
    // reports for them.
    Statement select = database.prepare("SELECT * FROM preferences", false);
    if (!select.valid()) {
        return entries;
    }
    Columns columns;
    bool mapped = false;
    Store::Entry entry;
    while (entries.size() + static_cast<std::size_t>(skipped) < kMostRowsSalvaged &&
           select.step() == Statement::StepResult::Row) {
        if (!mapped) {
            mapped = true;
            // With five columns, one was renamed or retyped: each keeps its place. Otherwise
            // columns were added or dropped, and only their names tell which is which.
            if (select.columnCount() != 5) {
                int* parts[] = {&columns.key, &columns.kind, &columns.intValue, &columns.realValue,
                                &columns.textValue};
                const char* names[] = {"key", "kind", "int_value", "real_value", "text_value"};
                for (int part = 0; part < 5; ++part) {
                    *parts[part] = -1;
                    for (int column = 0; column < select.columnCount(); ++column) {
                        if (lowerCase(select.columnName(column)) == names[part]) {
                            *parts[part] = column;
                        }
                    }
                }
            }
        }
        if (readRow(select, columns, entry)) {
            entries.push_back(entry);
        } else {
            ++skipped;
        }
    }
    return entries;
}

} // namespace engine::storelayout
