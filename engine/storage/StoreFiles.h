// The store's work on its files themselves, before or beside SQLite: moving a file that cannot
// be used out of the way, telling whether a left-over write-ahead log belongs to the database
// beside it, and reading a database through a private copy when its folder cannot be written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::storefiles {

/// `file` with `suffix` appended to its name ("prefs.db" + "-wal").
std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix);
bool pathExists(const std::filesystem::path& path);

/// Moves a database and its -wal/-shm companions to `file` + "." + `label` + "-" + the local
/// time, keeping them for a look later. Returns the new name of the database, or empty if it
/// could not be moved (then nothing was).
std::filesystem::path moveAside(const std::filesystem::path& file, const std::string& label);

/// The number this game writes into a store's header to tell its log from another file's
/// (0 when there is none, or the file is no database).
std::uint32_t storeIdOf(const std::filesystem::path& file);

/// True when `file`'s -wal holds a page 1 of another store: SQLite itself would replay any
/// log whose page size fits over the database. Always false when the database carries no id.
bool logBelongsElsewhere(const std::filesystem::path& file);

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
