// The persistent key-value store: the game's only saved state and the channel through which
// scenes hand choices to each other. Values are 32-bit integers, 32-bit floats or strings.
//
// Backed by SQLite, in WAL mode unless the platform asks for commits kept in the file alone
// (see Store::Journal). Every set is committed before it returns (inside a Store::Batch, with
// the batch's other sets when it ends), so a crash right after a set never loses it; only
// when another copy of the game holds the file for longer than a frame can wait does a set
// wait in memory, and it is saved at the next chance. Reads come from an in-memory copy,
// because several components poll keys every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Database;

/// The store's file name inside the data folder (see defaultDataDir).
constexpr const char* kStoreFileName = "prefs.db";

class Store {
  public:
    enum class Kind { Int, Float, String };

    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        std::int32_t intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };

    /// How a commit reaches the file.
    enum class Journal {
        /// Into a write-ahead log beside the file (its -wal and -shm files): a set is one
        /// small write, and the log is folded into the file at scene loads.
        WriteAheadLog,
        /// Into the file itself, through a rollback journal that is gone again once the commit
        /// returns: after every set the file alone holds everything. For a platform that
        /// copies the file to lasting storage after each commit (the browser), which then
        /// copies one small file instead of a log that only grows until it is folded in.
        SingleFile,
    };

    /// Opens (or creates) the store in `file`. A file that is not a database or fails its
    /// integrity check is moved aside with a timestamp and a fresh store is started; so is one
    /// whose tables are not laid out as the store makes them, that holds a table this game
    /// never makes, or triggers, views or virtual tables, and what can still be read from it
    /// goes into the fresh one. A write-ahead log beside the file that cannot be shown to be
    /// its own is moved aside rather than replayed. A file (or its log, index or journal) that
    /// is a link leading out of its folder is neither read nor written: the values live in
    /// memory, unsaved (logged once). A folder that cannot be written leaves a store that keeps
    /// values in memory (logged once) and tries again at each scene load (checkpoint).
    /// A file opened with the other journal is switched over, its log folded in first.
    static std::unique_ptr<Store> open(const std::filesystem::path& file,
                                       Journal journal = Journal::WriteAheadLog);

    /// A store that never touches the disk (tests, benchmarks).
    static std::unique_ptr<Store> inMemory();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool hasKey(const std::string& key) const;
    /// Missing keys, and keys stored with another kind, read as 0, 0.0 or "".
    std::int32_t getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;

    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    /// Goes up whenever a stored value may have changed: every set that changes a value, a
    /// clear(), and saved values taken in when saving resumes. Code that keeps what it read
    /// (options read every frame) reads again only when this has moved.
    std::uint64_t changeCount() const;

    /// Holds back the commits of every set (and clear()) made while it lives, and commits them
    /// together, in one transaction, when it goes: an operation that writes several keys
    /// reaches the file wholly or not at all, whenever the game is killed or a write fails.
    /// Reads see each value at once, as always. Batches nest: the outermost one commits.
    class Batch {
      public:
        explicit Batch(Store& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        Store& store_;
    };

    /// Every stored value, sorted by key.
    std::vector<Entry> entries() const;
    /// Removes every key (the `prefs reset` command; the game itself never deletes keys).
    void clear();

    /// Folds the write-ahead log into the database, when it holds anything not folded in yet.
    /// SQLite's automatic checkpoint can pause for over 10 ms, so the engine runs this where a
    /// pause does not show (scene loads); the store itself runs one only when the log outgrows
    /// its bound (about 1 MB). It is also where saving that a failed write paused (a full disk,
    /// a read-only file) is tried again.
    void checkpoint();
    /// Starts the log again after it was folded in, if it has not been since, so that the next
    /// set does not pay the fsync SQLite makes then (a few milliseconds). Costs nothing when
    /// the log is started; the engine calls it in the window's spare time.
    void prepareLog();

    /// Saves the values a busy file held back, if any and if the last try was a little while
    /// ago, and writes the store's id into a log that a commit of the services' tables started
    /// over; costs nothing otherwise. The engine calls it every frame.
    void saveWaiting();
    /// Saves every value not saved yet, waiting up to a second for a busy file. True when
    /// everything is on disk. For the end of a run and for one-shot tools.
    bool saveNow();

    /// False while saving is off: for an in-memory store, and while a failed write (not a
    /// busy file) has paused it; the values then live on in memory.
    bool persistent() const;
    /// How many values (a clear() counts as one) are set but not yet saved.
    std::size_t unsavedCount() const;
    /// The file behind the store, or empty for an in-memory store.
    const std::filesystem::path& file() const;

    /// The open database, for services that keep their own tables beside the preferences
    /// (the local game service). Null for an in-memory store.
    Database* database();

  private:
    Store();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Where the store lives: `override` if not empty, else $BALLOTBRAWL_DATA_DIR, else
/// $XDG_DATA_HOME/ballotbrawl, else ~/.local/share/ballotbrawl.
std::filesystem::path defaultDataDir(const std::filesystem::path& override = {});

} // namespace engine
