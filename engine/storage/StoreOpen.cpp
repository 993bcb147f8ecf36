// Opening the store's file: for writing, with the checks on the way in, or, when that cannot
// be done, for reading what is saved while the values live in memory.
#include "engine/core/Log.h"
#include "engine/storage/StoreImpl.h"

#include <random>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {

namespace storeimpl {

std::uint32_t newStoreId() {
    std::random_device device;
    std::uint32_t id = 0;
    while (id == 0) {
        id = device();
    }
    return id;
}

bool loadValues(Database& database, Values& values, int& unreadable, int& code,
                std::string& reason) {
    values.clear();
    unreadable = 0;
    Statement select = database.prepare(kSelectAllSql, false);
    if (!select.valid()) {
        code = database.errorCode();
        reason = database.errorMessage();
        return false;
    }
    const storelayout::Columns columns;
    Store::Entry entry;
    Statement::StepResult step;
    while ((step = select.step()) == Statement::StepResult::Row) {
        if (storelayout::readRow(select, columns, entry)) {
            values.insert_or_assign(entry.key, fromEntry(entry));
        } else {
            ++unreadable;
        }
    }
    if (step == Statement::StepResult::Error) {
        values.clear();
        code = select.errorCode();
        reason = select.errorMessage();
        return false;
    }
    return true;
}

} // namespace storeimpl

using namespace storeimpl;
using storefiles::pathExists;
using storefiles::withSuffix;

Store::Impl::OpenResult Store::Impl::fail(int code, std::string reason) {
    failureCode = code;
    failureReason = std::move(reason);
    const bool damaged = code == Database::kNotADatabase || code == Database::kCorrupt;
    return damaged ? OpenResult::Damaged : OpenResult::Unwritable;
}

// Opens the file for writing into `connection` and reads its values into `loaded`, without
// touching the store's own state: a retry during play must not disturb it when it fails.
Store::Impl::OpenResult Store::Impl::openWritable(Connection& connection, Values& loaded) {
    connection = Connection();
    loaded.clear();
    if (const OpenResult strayLog = setStrayLogAside(); strayLog != OpenResult::Ready) {
        return strayLog;
    }
    connection.db = std::make_unique<Database>();
    Database& db = *connection.db;
    if (!db.open(file, Database::ReadWrite | Database::Create)) {
        return fail(db.errorCode(), db.errorMessage());
    }
    if (db.isReadOnly()) {
        return fail(Database::kReadOnly, "the file is read-only");
    }
    db.setBusyTimeout(kOpenWaitMs);
    if (const OpenResult contents = checkContents(db); contents != OpenResult::Ready) {
        return contents;
    }
    // Switching from one journal to the other folds a write-ahead log into the file and
    // removes it; this connection is the only one, so nothing holds the switch up.
    const bool singleFile = journal == Journal::SingleFile;
    const std::string wanted = singleFile ? "delete" : "wal";
    std::string journalMode;
    if (!db.queryText("PRAGMA journal_mode=" + wanted, journalMode)) {
        return fail(db.errorCode(), db.errorMessage());
    }
    connection.writesLog = journalMode == "wal";
    if (journalMode != wanted) {
        // Some platforms' file systems lack the shared memory WAL needs. Sets still commit,
        // through a rollback journal, only more slowly.
        logInfo(
            std::string("prefs: ") +
            (singleFile ? "cannot keep commits in the file alone" : "write-ahead log unavailable") +
            ", using journal mode '" + journalMode + "'");
    }
    if (!db.exec(kConnectionSetup) || !db.exec(storelayout::kCreateTable)) {
        return fail(db.errorCode(), db.errorMessage());
    }
    db.trackLogSize();
    // The id is given once, inside a write transaction, so two copies opening a new file at
    // the same moment cannot give it two.
    const auto abandon = [&] {
        const int code = db.errorCode();
        const std::string reason = db.errorMessage();
        db.exec("ROLLBACK");
        return fail(code, reason);
    };
    std::string id;
    if (!db.exec("BEGIN IMMEDIATE") || !db.queryText("PRAGMA user_version", id)) {
        return abandon();
    }
    if (id == "0") {
        id = std::to_string(static_cast<std::int32_t>(newStoreId()));
        if (!db.exec("PRAGMA user_version=" + id)) {
            return abandon();
        }
    }
    if (!db.exec("COMMIT")) {
        return abandon();
    }
    connection.begin = db.prepare("BEGIN IMMEDIATE");
    connection.commit = db.prepare("COMMIT");
    connection.rollback = db.prepare("ROLLBACK");
    connection.upsert = db.prepare(kUpsertSql);
    connection.deleteAll = db.prepare(kDeleteAllSql);
    // Writing the id again puts page 1, which carries it, into the log. Done in the first
    // commit of every log the store starts (see commitUnsaved), it lets a later open show that
    // a log left by a crash is this file's own, and move any other aside unreplayed.
    connection.stampId = db.prepare("PRAGMA user_version=" + id);
    for (const Statement* s : {&connection.begin, &connection.commit, &connection.rollback,
                               &connection.upsert, &connection.deleteAll, &connection.stampId}) {
        if (!s->valid()) {
            return fail(db.errorCode(), db.errorMessage());
        }
    }
    int unreadable = 0;
    int code = Database::kOk;
    std::string reason;
    if (!loadValues(db, loaded, unreadable, code, reason)) {
        return fail(code, reason);
    }
    if (unreadable > 0) {
        // Likely written by a newer build; those rows are left alone on disk.
        logWarning("prefs: ignored " + std::to_string(unreadable) +
                   " saved value(s) this build cannot read in " + file.string());
    }
    db.setBusyTimeout(kPlayWaitMs);
    return OpenResult::Ready;
}

void Store::Impl::adopt(Connection connection, Values loaded) {
    reader.reset();
    readCopy.reset();
    writer = std::move(connection);
    ++changes;
    // A log left by a crash (or the new file's first commit) is folded in at the first load.
    std::error_code ec;
    const auto logBytes = std::filesystem::file_size(withSuffix(file, "-wal"), ec);
    foldDue = !ec && logBytes > 0;
    logStarted = foldDue;
    // Values set while saving was off are newer than the file's; the file fills in the rest.
    if (!clearUnsaved) {
        for (auto& [key, value] : loaded) {
            if (unsaved.count(key) == 0) {
                values.insert_or_assign(key, std::move(value));
            }
        }
    }
    saving = Saving::On;
    reopenToResume = false;
}

// Used when the file cannot be opened for writing: reads whatever is saved, if it can be read
// at all, so the player keeps their settings this session. Saving is tried again at each
// scene load; until then every set lives in memory.
void Store::Impl::startUnwritable(std::string reason, ReadSaved read) {
    writer = Connection();
    values.clear();
    ++changes;
    saving = Saving::Paused;
    reopenToResume = true;
    failureLogged = true;
    auto readFrom = [&](const std::filesystem::path& source, unsigned flags) {
        auto readOnly = std::make_unique<Database>();
        int unreadable = 0;
        int code = Database::kOk;
        std::string why;
        if (source.empty() || !readOnly->open(source, flags) ||
            !loadValues(*readOnly, values, unreadable, code, why)) {
            return false;
        }
        reader = std::move(readOnly);
        return true;
    };
    bool loaded = false;
    if (read != ReadSaved::Nothing && pathExists(file)) {
        // A plain read-only open sees changes still in the -wal file, but needs to create the
        // -shm index when it is missing, which a read-only folder forbids. A private copy of
        // the two can always be read, log included. An immutable open needs nothing but the
        // file itself, and ignores the log.
        if (read == ReadSaved::All) {
            loaded = readFrom(file, Database::ReadOnly);
            if (!loaded && pathExists(withSuffix(file, "-wal"))) {
                readCopy = std::make_unique<storefiles::PrivateCopy>(file);
                loaded = readFrom(readCopy->file(), Database::ReadWrite);
                if (!loaded) {
                    readCopy.reset();
                }
            }
        }
        loaded = loaded || readFrom(file, Database::Immutable);
    }
    logWarning("prefs: cannot write " + file.string() + " (" + reason + "); " +
               (loaded ? "read " + std::to_string(values.size()) + " saved value(s), changes"
                       : "starting empty, values") +
               " are kept in memory and saving is tried again at the next scene load");
}

std::unique_ptr<Store> Store::open(const std::filesystem::path& file, Journal journal) {
    std::unique_ptr<Store> store(new Store());
    Impl& impl = *store->impl_;
    impl.file = file;
    impl.journal = journal;

    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    if (error) {
        impl.startUnwritable("cannot create its folder: " + error.message(), Impl::ReadSaved::All);
        return store;
    }
    if (impl.linkedOutOfFolder()) {
        return store;
    }

    Connection connection;
    Values loaded;
    Impl::OpenResult result = impl.openWritable(connection, loaded);
    // Two copies starting together contend for the locks SQLite takes to set up a new file
    // or to recover a log, and some of those it does not wait for by itself.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenWaitMs);
    while (result == Impl::OpenResult::Unwritable && isBusy(impl.failureCode) &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        result = impl.openWritable(connection, loaded);
    }
    if (result == Impl::OpenResult::Damaged || result == Impl::OpenResult::Foreign) {
        const bool damaged = result == Impl::OpenResult::Damaged;
        const std::string reason = impl.failureReason;
        connection = Connection();
        const std::filesystem::path aside =
            storefiles::moveAside(file, damaged ? "corrupt" : "foreign");
        if (aside.empty()) {
            // Values read from a damaged file cannot be trusted, so none are read.
            impl.startUnwritable((damaged ? "it is damaged (" : "it is not the game's (") + reason +
                                     ") and could not be moved aside",
                                 damaged ? Impl::ReadSaved::Nothing : Impl::ReadSaved::All);
            return store;
        }
        if (damaged) {
            logWarning("prefs: " + file.string() + " was damaged (" + reason + "); moved it to " +
                       aside.string() + " and started with empty preferences");
        } else {
            logWarning("prefs: " + file.string() + " is not laid out as this game writes it (" +
                       reason + "); moved it to " + aside.string() + " and started afresh with " +
                       std::to_string(impl.salvaged.size()) + " value(s) read from it" +
                       (impl.unsalvageable > 0
                            ? " (" + std::to_string(impl.unsalvageable) + " unreadable)"
                            : std::string()));
        }
        result = impl.openWritable(connection, loaded);
    }
    if (result == Impl::OpenResult::Ready) {
        impl.adopt(std::move(connection), std::move(loaded));
    } else {
        const bool strayLog = impl.failureCode == Database::kCantOpen &&
                              storefiles::logOwner(file) == storefiles::LogOwner::Unproven;
        impl.startUnwritable(impl.failureReason,
                             strayLog ? Impl::ReadSaved::IgnoringLog : Impl::ReadSaved::All);
    }
    // What a foreign file still held goes into the fresh one, in one commit.
    for (const Entry& entry : impl.salvaged) {
        impl.values.insert_or_assign(entry.key, fromEntry(entry));
        impl.unsaved.insert(entry.key);
    }
    impl.salvaged.clear();
    if (impl.saving == Impl::Saving::On) {
        impl.commitUnsaved();
    }
    return store;
}

} // namespace engine
