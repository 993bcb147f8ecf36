// The store's table layout: how the preferences table is made, the check that a file holds
// nothing but what this game and its services make, and the reading of what can still be read
// from a file that fails that check.
#pragma once

#include "engine/storage/Statement.h"
#include "engine/storage/Store.h"

#include <string>
#include <vector>

namespace engine {

class Database;

namespace storelayout {

/// Makes the preferences table when it is missing.
extern const char* const kCreateTable;
/// The text SQLite keeps in its schema for the table kCreateTable makes. Written out rather than
/// asked of a scratch database at every open: that open and its statement were a tenth of the
/// browser's start-up work in the store.
extern const char* const kTableAsStored;

// The numbers written in the kind column. Fixed here rather than taken from the enum, so that
// reordering Store::Kind can never reinterpret the values in a player's saved file.
constexpr int kStoredInt = 0;
constexpr int kStoredFloat = 1;
constexpr int kStoredString = 2;

/// Where a row's five parts are among a statement's columns; -1 for a part that is missing.
struct Columns {
    int key = 0, kind = 1, intValue = 2, realValue = 3, textValue = 4;
};

/// Reads one row into `entry`. False for a row that is not a value this game writes: a key
/// that is not text, an unknown kind, or a value missing, of the wrong type or beyond the
/// range of its kind.
bool readRow(const Statement& row, const Columns& columns, Store::Entry& entry);

enum class Verdict {
    /// Only our preferences table (or none yet), the tables and indexes of the local game
    /// service and SQLite's own.
    Ours,
    /// Not ours, but the preferences table is a plain table whose rows can still be read.
    ForeignReadable,
    /// Not ours, and nothing in it is read: the preferences are a view or a virtual table.
    ForeignUnreadable,
};

/// Looks at every object in the file's schema. Tables other than ours, triggers, views and
/// virtual tables are never made by this game: a trigger could run anything at the first set, and a
/// view or a changed table can never be written the way the store writes. `reason` says what was
/// found. False when the schema itself cannot be read (the database's error code tells why).
bool check(Database& database, Verdict& verdict, std::string& reason);

/// Reads the rows of a preferences table whose layout is not ours, keeping each row that still
/// holds a key, a known kind and a value of that kind; `skipped` counts the others.
std::vector<Store::Entry> salvage(Database& database, int& skipped);

} // namespace storelayout
} // namespace engine
