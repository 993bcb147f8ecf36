#include "engine/storage/Store.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/StoreFiles.h"
#include "engine/storage/StoreLayout.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace engine {
namespace {

using storefiles::pathExists;
using storefiles::withSuffix;
using storelayout::kStoredFloat;
using storelayout::kStoredInt;
using storelayout::kStoredString;

// Durability choice: WAL with synchronous=NORMAL. A commit in WAL mode is a write() into the
// -wal file, and once write() has returned the bytes belong to the kernel, so killing the game
// (even with SIGKILL) right after a set cannot lose it. What NORMAL gives up is an fsync per
// commit, i.e. protection against power loss or an OS crash, where the last few sets may be
// rolled back (the file itself stays consistent). FULL would fsync on every set, which costs
// from a fraction of a millisecond to tens of milliseconds depending on the disk: far too
// much for a call made from the game loop. The fsync happens at checkpoints instead.
//
// With Journal::SingleFile a commit writes a rollback journal, then the file, and deletes the
// journal; a kill in between leaves a hot journal that the next open rolls back, so a set that
// returned is kept just as surely. The browser keeps the file in memory and copies the folder
// to IndexedDB after each commit: it then copies one small file, never a log and a file taken
// from two different commits.
constexpr const char* kConnectionSetup = "PRAGMA synchronous=NORMAL;";

// Waiting for another copy of the game that holds the write lock. At open and at exit nothing
// is drawn, so the wait can be long; during play it must stay well inside a 16 ms frame. A set
// that still finds the file busy stays in memory and is tried again (kBusyRetryGap later, or
// at the next set), so a busy file never stops the saving.
constexpr int kOpenWaitMs = 1000;
constexpr int kPlayWaitMs = 4;
constexpr auto kBusyRetryGap = std::chrono::milliseconds(100);

// The log is folded into the database at scene loads, and also once it holds this many pages
// (1 MB with SQLite's 4 KB pages), so that a screen where the player flips a switch a thousand
// times does not grow it without end. Each set writes two pages.
constexpr int kLogPagesBound = 256;

// Floats go into a REAL column so the file stays readable with the sqlite3 shell. Every finite
// float comes back bit for bit, except that SQLite saves -0.0 as 0 and a NaN as NULL (read
// back as 0.0); neither means anything as a preference.
constexpr const char* kUpsertSql = "INSERT OR REPLACE INTO preferences"
                                   "(key, kind, int_value, real_value, text_value)"
                                   " VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kSelectAllSql =
    "SELECT key, kind, int_value, real_value, text_value FROM preferences";
constexpr const char* kDeleteAllSql = "DELETE FROM preferences";

struct Value {
    Store::Kind kind = Store::Kind::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

using Values = std::unordered_map<std::string, Value>;

int storedKind(Store::Kind kind) {
    switch (kind) {
    case Store::Kind::Int:
        return kStoredInt;
    case Store::Kind::Float:
        return kStoredFloat;
    case Store::Kind::String:
        return kStoredString;
    }
    return kStoredInt;
}

bool sameValue(const Value& a, const Value& b) {
    if (a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
    case Store::Kind::Int:
        return a.intValue == b.intValue;
    case Store::Kind::Float:
        // Bitwise, so that 0.0 and -0.0 count as different and a NaN as equal to itself.
        return std::memcmp(&a.floatValue, &b.floatValue, sizeof(float)) == 0;
    case Store::Kind::String:
        return a.stringValue == b.stringValue;
    }
    return false;
}

Value fromEntry(const Store::Entry& entry) {
    return {entry.kind, entry.intValue, entry.floatValue, entry.stringValue};
}

bool isBusy(int code) {
    return code == Database::kBusy || code == Database::kLocked;
}

// The id that pairs the file with its own write-ahead log (see storefiles).
std::uint32_t newStoreId() {
    std::random_device device;
    std::uint32_t id = 0;
    while (id == 0) {
        id = device();
    }
    return id;
}

// A writable connection and the statements the store runs on it.
struct Connection {
    // First, so that it is destroyed after the statements.
    std::unique_ptr<Database> db;
    Statement begin, commit, rollback, upsert, deleteAll, stampId;
    // Whether commits go into a write-ahead log (the journal asked for, and available).
    bool writesLog = false;
};

// Reads every value of a file in our layout. Rows this build cannot read (a newer build's
// kind, a value out of its range) are counted and left alone on disk.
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

} // namespace

struct Store::Impl {
    enum class OpenResult { Ready, Damaged, Foreign, Unwritable };
    enum class Saving {
        // An in-memory store: nothing is ever saved.
        Never,
        On,
        // A write failed for a reason other than a busy file; tried again at scene loads.
        Paused,
    };

    std::filesystem::path file;
    Journal journal = Journal::WriteAheadLog;
    // Declared before the connections so that a database read through a copy outlives them.
    std::unique_ptr<storefiles::PrivateCopy> readCopy;
    Connection writer;
    // The saved values' source when the file cannot be written, for the services' tables.
    std::unique_ptr<Database> reader;
    Values values;
    // Store::changeCount.
    std::uint64_t changes = 0;
    // Keys set since the last commit, and whether a clear() came before them.
    std::unordered_set<std::string> unsaved;
    bool clearUnsaved = false;
    // How many Store::Batch are alive: while any is, sets wait for the outermost to commit.
    int batchDepth = 0;
    Saving saving = Saving::Never;
    // Whether the file has to be opened for writing again before saving can resume.
    bool reopenToResume = false;
    std::chrono::steady_clock::time_point nextBusyRetry;
    bool busyLogged = false;
    // A failure to save is logged once, until saving works again.
    bool failureLogged = false;
    bool checkpointFailureLogged = false;
    // Whether the log holds commits not folded into the file yet: a scene load with nothing
    // to fold skips the checkpoint (and its fsyncs), which matters most at the game's start.
    bool foldDue = false;
    // Whether the log has been started since it was last folded in: the first write after a
    // fold makes SQLite start the log over and fsync its header (see prepareLog).
    bool logStarted = false;
    // Why the last open attempt or write did not succeed.
    int failureCode = Database::kOk;
    std::string failureReason;
    // What a file in a layout that is not ours still held (see openWritable).
    std::vector<Store::Entry> salvaged;
    int unsalvageable = 0;

    OpenResult fail(int code, std::string reason);
    OpenResult openWritable(Connection& connection, Values& loaded);
    // What an unwritable file's values are read from: the file and its log, the file alone
    // (its log is not ours) or nothing (the file is damaged).
    enum class ReadSaved { All, IgnoringLog, Nothing };
    void startUnwritable(std::string reason, ReadSaved read);
    void adopt(Connection connection, Values loaded);
    bool run(Statement& statement);
    bool writeRow(const std::string& key, const Value& value);
    bool commitUnsaved();
    void pauseSaving(const std::string& what);
    void resumeSaving();
    void checkpointLog();
    void prepareLog();
    void set(const std::string& key, Value value);
    const Value* find(const std::string& key, Kind kind) const;
};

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
    if (storefiles::logOwner(file) == storefiles::LogOwner::Unproven &&
        !storefiles::logInUse(file)) {
        // Replaying it could lay another file's pages over this one, silently.
        const std::filesystem::path aside = storefiles::moveLogAside(file);
        if (aside.empty()) {
            return fail(Database::kCantOpen, "its write-ahead log cannot be shown to be its own "
                                             "and cannot be moved");
        }
        logWarning("prefs: the write-ahead log beside " + file.string() +
                   " cannot be shown to be its own (another database's?); moved it to " +
                   aside.string() + " without replaying it");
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
    // SQLite reads nothing at open: this first statement is where a file that is not a
    // database shows up (as error 26).
    std::string verdict;
    if (!db.queryText("PRAGMA integrity_check", verdict)) {
        return fail(db.errorCode(), db.errorMessage());
    }
    if (verdict != "ok") {
        return fail(Database::kCorrupt, "integrity check: " + verdict);
    }
    storelayout::Verdict layout = storelayout::Verdict::Ours;
    std::string foreignReason;
    if (!storelayout::check(db, layout, foreignReason)) {
        return fail(db.errorCode(), db.errorMessage());
    }
    if (layout != storelayout::Verdict::Ours) {
        salvaged.clear();
        unsalvageable = 0;
        if (layout == storelayout::Verdict::ForeignReadable) {
            salvaged = storelayout::salvage(db, unsalvageable);
        }
        failureCode = Database::kError;
        failureReason = foreignReason;
        return OpenResult::Foreign;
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

bool Store::Impl::run(Statement& statement) {
    const bool done = statement.step() == Statement::StepResult::Done;
    if (!done) {
        failureCode = statement.errorCode();
        failureReason = statement.errorMessage();
    }
    statement.reset();
    return done;
}

bool Store::Impl::writeRow(const std::string& key, const Value& value) {
    Statement& upsert = writer.upsert;
    bool bound = upsert.bindText(1, key) && upsert.bindInt(2, storedKind(value.kind));
    bound =
        bound && (value.kind == Kind::Int ? upsert.bindInt(3, value.intValue) : upsert.bindNull(3));
    bound = bound && (value.kind == Kind::Float ? upsert.bindDouble(4, value.floatValue)
                                                : upsert.bindNull(4));
    bound = bound && (value.kind == Kind::String ? upsert.bindText(5, value.stringValue)
                                                 : upsert.bindNull(5));
    if (!bound) {
        failureCode = upsert.errorCode();
        failureReason = upsert.errorMessage();
        return false;
    }
    return run(upsert);
}

// The one place where values reach the file: every value set so far, and a clear() before
// them, go in one transaction, so the file only ever holds a state the game was in. When this
// returns true every set so far is committed; anything that must follow each committed set
// (mirroring the file elsewhere) belongs right here.
bool Store::Impl::commitUnsaved() {
    if (unsaved.empty() && !clearUnsaved) {
        return true;
    }
    if (batchDepth > 0) {
        return false; // The batch commits everything when it ends.
    }
    const int pagesBefore = writer.db->pagesWritten();
    bool done = run(writer.begin);
    if (done && clearUnsaved) {
        done = run(writer.deleteAll);
    }
    for (auto it = unsaved.begin(); done && it != unsaved.end(); ++it) {
        done = writeRow(*it, values.at(*it));
    }
    // A log starts over at the first commit after a checkpoint folded all of it in: that
    // commit carries the id. The others do not, so a set costs what bare SQLite's does.
    const bool stamp = writer.writesLog && !logStarted;
    done = done && (!stamp || run(writer.stampId)) && run(writer.commit);
    if (!done) {
        // Keeps the reason: the rollback (which fails when no transaction began) must not
        // overwrite it.
        const int code = failureCode;
        const std::string reason = failureReason;
        run(writer.rollback);
        failureCode = code;
        failureReason = reason;
        if (isBusy(code)) {
            nextBusyRetry = std::chrono::steady_clock::now() + kBusyRetryGap;
            if (!busyLogged) {
                busyLogged = true;
                logInfo("prefs: " + file.string() +
                        " is busy (another copy of the game?); the value(s) are saved as soon "
                        "as it is free");
            }
        } else {
            pauseSaving("save");
        }
        return false;
    }
    unsaved.clear();
    clearUnsaved = false;
    foldDue = true;
    logStarted = true;
    if (!stamp && writer.writesLog &&
        writer.db->logPages() == writer.db->pagesWritten() - pagesBefore) {
        // The log holds this commit alone: it started over with it, after a checkpoint made
        // elsewhere (another copy of the game). The id follows at once, before the set
        // returns; should the game die in between, the log is moved aside on the next start
        // with only this unreturned commit in it.
        logStarted = run(writer.stampId);
    }
    if (writer.db->logPages() >= kLogPagesBound) {
        checkpointLog();
    }
    return true;
}

void Store::Impl::pauseSaving(const std::string& what) {
    if (!failureLogged) {
        failureLogged = true;
        logError("prefs: could not " + what + " in " + file.string() + " (" + failureReason +
                 "); changes are kept in memory and saving is tried again at the next scene "
                 "load");
    }
    saving = Saving::Paused;
}

void Store::Impl::resumeSaving() {
    if (saving != Saving::Paused) {
        return;
    }
    if (reopenToResume) {
        Connection connection;
        Values loaded;
        if (openWritable(connection, loaded) != OpenResult::Ready) {
            return;
        }
        adopt(std::move(connection), std::move(loaded));
    }
    saving = Saving::On;
    // A busy file is no reason to stop: the next try saves what waits.
    if (commitUnsaved() || isBusy(failureCode)) {
        failureLogged = false;
        logInfo("prefs: saving to " + file.string() + " again");
    }
}

// PASSIVE rather than TRUNCATE: the -wal file keeps its size and the next sets overwrite
// blocks it already has. Truncating made the file system allocate them again, and sets then
// stalled for milliseconds now and then. SQLite still deletes the file on close.
void Store::Impl::checkpointLog() {
    // The result row starts with 1 when the log could not be folded in completely.
    std::string busy;
    const bool done = writer.db->queryText("PRAGMA wal_checkpoint(PASSIVE)", busy) && busy == "0";
    if (!done) {
        if (!checkpointFailureLogged) {
            checkpointFailureLogged = true;
            // Nothing is lost: the sets stay in the log and the next checkpoint retries.
            logWarning("prefs: checkpoint of " + file.string() + " did not complete (" +
                       (busy == "1" ? std::string("database busy") : writer.db->errorMessage()) +
                       ")");
        }
        return;
    }
    foldDue = false;
    logStarted = false;
    prepareLog();
}

void Store::Impl::prepareLog() {
    // The first commit after a checkpoint starts the log over from its beginning, and SQLite
    // fsyncs the new log header then, even with synchronous=NORMAL. A no-op write made at a
    // moment where a pause does not show takes that fsync out of the next set. A busy file or
    // a failure here costs nothing: the next set does the same work, or meets the same failure.
    if (saving == Saving::On && writer.writesLog && !logStarted) {
        logStarted = run(writer.stampId);
    }
}

const Value* Store::Impl::find(const std::string& key, Kind kind) const {
    const auto it = values.find(key);
    if (it == values.end() || it->second.kind != kind) {
        return nullptr;
    }
    return &it->second;
}

void Store::Impl::set(const std::string& key, Value value) {
    const auto it = values.find(key);
    if (it != values.end() && sameValue(it->second, value)) {
        // Components re-set unchanged values often; the saved copy is already this one.
        return;
    }
    if (it != values.end()) {
        it->second = std::move(value);
    } else {
        values.emplace(key, std::move(value));
    }
    ++changes;
    if (saving == Saving::Never) {
        return;
    }
    unsaved.insert(key);
    if (saving == Saving::On) {
        commitUnsaved();
    }
}

Store::Store() : impl_(std::make_unique<Impl>()) {}

Store::Batch::Batch(Store& store) : store_(store) {
    ++store_.impl_->batchDepth;
}

Store::Batch::~Batch() {
    Impl& impl = *store_.impl_;
    if (--impl.batchDepth == 0 && impl.saving == Impl::Saving::On) {
        impl.commitUnsaved();
    }
}

Store::~Store() {
    // A last try, with time to wait: a set held back by a busy file or a passing failure is
    // not given up at exit.
    if (impl_->saving != Impl::Saving::Never) {
        saveNow();
    }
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
    std::filesystem::path target;
    if (const auto link = storefiles::linkOutOfFolder(file, target); !link.empty()) {
        // Neither read nor written: through the link the game would change, or create, a file
        // that is not in its data folder.
        logError("prefs: " + link.string() + " is a link to " + target.string() +
                 ", outside the data folder; preferences are kept in memory and not saved "
                 "this run");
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

std::unique_ptr<Store> Store::inMemory() {
    return std::unique_ptr<Store>(new Store());
}

bool Store::hasKey(const std::string& key) const {
    return impl_->values.count(key) != 0;
}

std::int32_t Store::getInt(const std::string& key) const {
    const Value* value = impl_->find(key, Kind::Int);
    return value != nullptr ? value->intValue : 0;
}

float Store::getFloat(const std::string& key) const {
    const Value* value = impl_->find(key, Kind::Float);
    return value != nullptr ? value->floatValue : 0.0f;
}

std::string Store::getString(const std::string& key) const {
    const Value* value = impl_->find(key, Kind::String);
    return value != nullptr ? value->stringValue : std::string();
}

void Store::setInt(const std::string& key, std::int32_t value) {
    Value stored;
    stored.kind = Kind::Int;
    stored.intValue = value;
    impl_->set(key, std::move(stored));
}

void Store::setFloat(const std::string& key, float value) {
    Value stored;
    stored.kind = Kind::Float;
    stored.floatValue = value;
    impl_->set(key, std::move(stored));
}

void Store::setString(const std::string& key, const std::string& value) {
    Value stored;
    stored.kind = Kind::String;
    stored.stringValue = value;
    impl_->set(key, std::move(stored));
}

std::uint64_t Store::changeCount() const {
    return impl_->changes;
}

std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> result;
    result.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) {
        Entry entry;
        entry.key = key;
        entry.kind = value.kind;
        entry.intValue = value.intValue;
        entry.floatValue = value.floatValue;
        entry.stringValue = value.stringValue;
        result.push_back(std::move(entry));
    }
    std::sort(result.begin(), result.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return result;
}

void Store::clear() {
    impl_->values.clear();
    ++impl_->changes;
    if (impl_->saving == Impl::Saving::Never) {
        return;
    }
    impl_->unsaved.clear();
    impl_->clearUnsaved = true;
    if (impl_->saving == Impl::Saving::On) {
        impl_->commitUnsaved();
    }
}

void Store::checkpoint() {
    impl_->resumeSaving();
    if (impl_->saving != Impl::Saving::On) {
        return;
    }
    // A busy file held back some sets: the scene load is a good moment to wait for it.
    impl_->commitUnsaved();
    if (impl_->saving == Impl::Saving::On && impl_->foldDue) {
        impl_->checkpointLog();
    }
}

void Store::prepareLog() {
    impl_->prepareLog();
}

void Store::saveWaiting() {
    if (impl_->saving == Impl::Saving::On && !impl_->unsaved.empty() &&
        std::chrono::steady_clock::now() >= impl_->nextBusyRetry) {
        impl_->commitUnsaved();
    }
}

bool Store::saveNow() {
    Impl& impl = *impl_;
    if (impl.saving == Impl::Saving::Never) {
        return false;
    }
    impl.resumeSaving();
    if (impl.saving != Impl::Saving::On) {
        return false;
    }
    impl.writer.db->setBusyTimeout(kOpenWaitMs);
    const bool saved = impl.commitUnsaved();
    impl.writer.db->setBusyTimeout(kPlayWaitMs);
    return saved;
}

bool Store::persistent() const {
    return impl_->saving == Impl::Saving::On;
}

std::size_t Store::unsavedCount() const {
    return impl_->unsaved.size() + (impl_->clearUnsaved ? 1 : 0);
}

const std::filesystem::path& Store::file() const {
    return impl_->file;
}

Database* Store::database() {
    return impl_->writer.db ? impl_->writer.db.get() : impl_->reader.get();
}

std::filesystem::path defaultDataDir(const std::filesystem::path& override) {
    if (!override.empty()) {
        return override;
    }
    const auto fromEnv = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    };
    if (const std::string dir = fromEnv("BALLOTBRAWL_DATA_DIR"); !dir.empty()) {
        return dir;
    }
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const std::string dir = fromEnv("XDG_DATA_HOME"); !dir.empty() && dir.front() == '/') {
        return std::filesystem::path(dir) / "ballotbrawl";
    }
    if (const std::string home = fromEnv("HOME"); !home.empty()) {
        return std::filesystem::path(home) / ".local" / "share" / "ballotbrawl";
    }
    // No home at all (a stripped-down service account): fall back to the working folder.
    return std::filesystem::path("ballotbrawl");
}

} // namespace engine
