// A disk that fills up on command: while alive, it stands in as SQLite's default file layer,
// passing every call through to the real one, except that writes into files under a chosen
// folder fail as a full disk's do (or a failing device's, or the process dies right there),
// at once or after a given number of them. Works without root, mounts or a real small file system.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace engine::testing {

class FailingVfs {
  public:
    FailingVfs() {
        // Must come before the registration below, after which the default would be this object
        // itself.
        state().real = sqlite3_vfs_find(nullptr);
        // Copying the whole struct keeps the real layer's other functions, such as delete and full
        // path name, working unchanged.
        vfs_ = *state().real;
        vfs_.zName = "bb-failing";
        // SQLite allocates this many bytes per open file: our File first, then room for the real
        // layer's own file object right behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + state().real->szOsFile;
        vfs_.xOpen = &FailingVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingVfs() {
        state().failing.clear();
        // Registering the real layer again makes it the default once more, before ours is taken
        // off the list.
        sqlite3_vfs_register(state().real, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    // SQLite's list holds the address of `vfs_`, so the object must stay where it was built.
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    /// How a write fails.
    enum class Fault {
        /// SQLITE_FULL, as on a full disk.
        Full,
        /// SQLITE_IOERR_WRITE, as on a failing device.
        IoError,
        /// The process is killed (SIGKILL) as the write is about to happen.
        Kill,
    };

    /// From now on, writes into files under `folder` fail with SQLITE_FULL.
    void fillDisk(const std::filesystem::path& folder) { failAfter(folder, -1, Fault::Full); }
    /// Lets `passing` more writes into files under `folder` through; the next one and every
    /// one after it fails as `fault` says. Also counts them (writesSeen).
    void failAfter(const std::filesystem::path& folder, int passing, Fault fault) {
        watch(folder);
        state().armed = true;
        state().passing = passing;
        state().fault = fault;
    }
    /// Counts the writes into files under `folder` from now on, failing none.
    void watch(const std::filesystem::path& folder) {
        state().failing = folder.string() + "/";
        state().armed = false;
        state().seen = 0;
    }
    /// Writes succeed again, as when the player frees some space.
    void freeDisk() {
        state().failing.clear();
        state().armed = false;
    }
    /// How many writes failed so far.
    int failedWrites() const { return state().failedWrites; }
    /// How many writes into the watched folder were asked for since it was named.
    int writesSeen() const { return state().seen; }

  private:
    struct File {
        // Must stay the first member: SQLite passes around a pointer to it, and the casts turn
        // that back into a File.
        sqlite3_file base;
        sqlite3_file* real;
        char name[512];
    };
    struct State {
        sqlite3_vfs* real = nullptr;
        sqlite3_io_methods methods{};
        std::string failing;
        bool armed = false;
        int passing = 0;
        Fault fault = Fault::Full;
        int seen = 0;
        int failedWrites = 0;
    };
    // Shared and static because SQLite calls plain C functions, which can't carry a pointer to the
    // instance. The count of failed writes therefore runs on from one instance to the next.
    static State& state() {
        static State s;
        return s;
    }
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        File* ours = reinterpret_cast<File*>(file);
        ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
        ours->name[0] = '\0';
        if (name != nullptr) {
            std::strncpy(ours->name, name, sizeof ours->name - 1);
            ours->name[sizeof ours->name - 1] = '\0';
        }
        ours->base.pMethods = nullptr;
        const int code = state().real->xOpen(state().real, name, ours->real, flags, outFlags);
        if (ours->real->pMethods == nullptr) {
            return code;
        }
        // Every call goes through to the real file; only xWrite and xClose are ours.
        State& s = state();
        s.methods = *ours->real->pMethods;
        s.methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        s.methods.xRead = [](sqlite3_file* f, void* into, int size, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), into, size, at);
        };
        s.methods.xWrite = [](sqlite3_file* f, const void* from, int size, sqlite3_int64 at) {
            const std::string& failing = state().failing;
            const char* fileName = reinterpret_cast<File*>(f)->name;
            State& st = state();
            if (!failing.empty() && std::strncmp(fileName, failing.c_str(), failing.size()) == 0) {
                ++st.seen;
                if (st.armed && st.passing-- <= 0) {
                    ++st.failedWrites;
                    if (st.fault == Fault::Kill) {
                        std::raise(SIGKILL);
                    }
                    return st.fault == Fault::Full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
                }
            }
            return real(f)->pMethods->xWrite(real(f), from, size, at);
        };
        s.methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        s.methods.xSync = [](sqlite3_file* f, int flags) {
            return real(f)->pMethods->xSync(real(f), flags);
        };
        s.methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        s.methods.xLock = [](sqlite3_file* f, int level) {
            return real(f)->pMethods->xLock(real(f), level);
        };
        s.methods.xUnlock = [](sqlite3_file* f, int level) {
            return real(f)->pMethods->xUnlock(real(f), level);
        };
        s.methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        s.methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        s.methods.xSectorSize = [](sqlite3_file* f) {
            return real(f)->pMethods->xSectorSize(real(f));
        };
        s.methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        s.methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend,
                               void volatile** out) {
            // Growing the -shm index writes into it, and a full disk refuses that as SQLite's
            // Unix layer sees it: an I/O error, with the system's error number saying why.
            const State& st = state();
            const std::string index = std::string(reinterpret_cast<File*>(f)->name) + "-shm";
            std::error_code error;
            const auto indexSize = std::filesystem::file_size(index, error);
            const auto needed = static_cast<std::uintmax_t>(page + 1) * static_cast<unsigned>(size);
            if (st.armed && st.passing < 0 && st.fault == Fault::Full && extend != 0 &&
                index.compare(0, st.failing.size(), st.failing) == 0 &&
                (error || indexSize < needed)) {
                errno = ENOSPC;
                return SQLITE_IOERR_SHMSIZE;
            }
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        };
        s.methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        s.methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        s.methods.xShmUnmap = [](sqlite3_file* f, int remove) {
            return real(f)->pMethods->xShmUnmap(real(f), remove);
        };
        s.methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int size, void** out) {
            return real(f)->pMethods->xFetch(real(f), at, size, out);
        };
        s.methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* page) {
            return real(f)->pMethods->xUnfetch(real(f), at, page);
        };
        ours->base.pMethods = &s.methods;
        return code;
    }

    sqlite3_vfs vfs_{};
};

} // namespace engine::testing
