// The store's work on its files themselves, before or beside SQLite: moving a file that cannot
// be used out of the way, telling whether a left-over write-ahead log can be shown to belong
// to the database beside it, and reading a database through a private copy when its folder cannot
// be written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::storefiles {

/// `file` with `suffix` appended to its name ("prefs.db" + "-wal").
std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix);
bool pathExists(const std::filesystem::path& path);

/// The first of `file` and its -wal, -shm and -journal companions that is a symbolic link
/// leading out of `file`'s folder (the folder itself may be reached through links), with
/// where it leads in `target`; empty when there is none. SQLite writes through such a link,
/// and creates the file a dangling one names, wherever that is.
std::filesystem::path linkOutOfFolder(const std::filesystem::path& file,
                                      std::filesystem::path& target);

/// Moves a database and its -wal/-shm companions to `file` + "." + `label` + "-" + the local
/// time, keeping them for a look later. Returns the new name of the database, or empty if it
/// could not be moved (then nothing was).
std::filesystem::path moveAside(const std::filesystem::path& file, const std::string& label);

/// The number this game writes into a store's header to tell its log from another file's
/// (0 when there is none, or the file is no database).
std::uint32_t storeIdOf(const std::filesystem::path& file);

/// Whose write-ahead log lies beside a database, as far as its own bytes can tell.
enum class LogOwner {
    /// Nothing SQLite would replay: no log, a damaged or empty one, or no committed frame.
    Nothing,
    /// The database's own: its committed frames hold a page 1 carrying the database's store
    /// id, and none carrying another id. The store writes page 1 into the first commit of every
    /// log it starts, so each of its own logs can show this.
    Ours,
    /// Anything else that SQLite would replay: another store's log, another program's, or
    /// one whose page size differs from the database's.
    Unproven,
};

/// Looks at `file`'s -wal the way SQLite's recovery would. A database that carries no store
/// id yet (one just made, whose first commits are all still in the log) takes any log:
/// nothing of the player's can be in it to be replaced.
LogOwner logOwner(const std::filesystem::path& file);

/// True while another process has the database open with its log: that log is in use, never
/// a stray one, and SQLite reads it through its live index instead of replaying it.
bool logInUse(const std::filesystem::path& file);

/// Moves `file`'s -wal (and its -shm index, which describes that log) to a ".stray-" name.
/// Returns the log's new name, or empty if it could not be moved.
std::filesystem::path moveLogAside(const std::filesystem::path& file);

/// A copy of a database and its -wal in a private temporary folder, removed when this goes.
/// Lets the saved values be read, log included, when the store's own folder is read-only and
/// SQLite cannot create the -shm index it needs for that.
class PrivateCopy {
  public:
    explicit PrivateCopy(const std::filesystem::path& file);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    /// The copied database, or empty if the copy could not be made.
    const std::filesystem::path& file() const { return copy_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path copy_;
};

} // namespace engine::storefiles
