// SQLite reports some failures of a full disk as "disk I/O error": growing the -shm index of a
// write-ahead log at open, for one. The system's own error number still says what happened.
#pragma once

#include <cerrno>
#include <sqlite3.h>
#include <string>

namespace engine::fulldisk {

/// Turns an I/O error on `db` that the system reported as a full disk (or a used-up quota)
/// into SQLite's own full-disk code and words, so that the player reads the real reason.
inline void nameFullDisk(sqlite3* db, int& code, std::string& message) {
    if (db == nullptr || (code & 0xff) != SQLITE_IOERR) {
        return;
    }
    const int systemError = sqlite3_system_errno(db);
    if (systemError == ENOSPC || systemError == EDQUOT) {
        code = SQLITE_FULL;
        message = sqlite3_errstr(SQLITE_FULL);
    }
}

} // namespace engine::fulldisk
