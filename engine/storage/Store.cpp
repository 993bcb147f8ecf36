#include "engine/storage/Store.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

// Durability choice: WAL with synchronous=NORMAL. A commit in WAL mode is a write() into the
// -wal file, and once write() has returned the bytes belong to the kernel, so killing the game
// (even with SIGKILL) right after a set cannot lose it. What NORMAL gives up is an fsync per
// commit, i.e. protection against power loss or an OS crash, where the last few sets may be
// rolled back (the file itself stays consistent). FULL would fsync on every set, which costs
// from a fraction of a millisecond to tens of milliseconds depending on the disk: far too
// much for a call made from the game loop. The fsync happens at checkpoint() instead.
//
// Automatic checkpoints are off: SQLite would otherwise fold the log into the database inside
// whichever set happened to cross 1000 pages, stalling that frame. The engine checkpoints at
// scene loads. A short busy timeout covers a second copy of the game briefly holding the lock.
constexpr const char* kConnectionSetup = "PRAGMA synchronous=NORMAL;"
                                         "PRAGMA wal_autocheckpoint=0;"
                                         "PRAGMA busy_timeout=2;"
                                         "CREATE TABLE IF NOT EXISTS preferences("
                                         "key TEXT PRIMARY KEY NOT NULL,"
                                         "kind INTEGER NOT NULL,"
                                         "int_value INTEGER,"
                                         "real_value REAL,"
                                         "text_value TEXT) WITHOUT ROWID;";

// Floats go into a REAL column so the file stays readable with the sqlite3 shell. Every finite
// float comes back bit for bit, except that SQLite saves -0.0 as 0 and a NaN as NULL (read
// back as 0.0); neither means anything as a preference.
constexpr const char* kUpsertSql = "INSERT OR REPLACE INTO preferences"
                                   "(key, kind, int_value, real_value, text_value)"
                                   " VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kSelectAllSql =
    "SELECT key, kind, int_value, real_value, text_value FROM preferences";
constexpr const char* kDeleteAllSql = "DELETE FROM preferences";
// Rewrites one row unchanged; see Store::checkpoint.
constexpr const char* kRestartLogSql =
    "UPDATE preferences SET kind = kind WHERE key = (SELECT min(key) FROM preferences)";

// The numbers written in the kind column. Fixed here rather than taken from the enum, so that
// reordering Store::Kind can never reinterpret the values in a player's saved file.
constexpr int kStoredInt = 0;
constexpr int kStoredFloat = 1;
constexpr int kStoredString = 2;

struct Value {
    Store::Kind kind = Store::Kind::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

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

// Local time, so the player can match the name with when things went wrong.
std::string timestampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

bool pathExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Moves a damaged database and its -wal/-shm companions out of the way, keeping them for a
// look later. Returns the new name, or empty if the database itself could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + timestampNow();
    std::filesystem::path aside = base;
    for (int attempt = 2; pathExists(aside) || pathExists(withSuffix(aside, "-wal")); ++attempt) {
        aside = base + "-" + std::to_string(attempt);
    }
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = withSuffix(file, companion);
        if (!pathExists(from)) {
            continue;
        }
        std::filesystem::rename(from, withSuffix(aside, companion), error);
        if (error) {
            // A stale log left beside the fresh database would be replayed into it.
            std::filesystem::remove(from, error);
        }
    }
    return aside;
}

} // namespace

struct Store::Impl {
    enum class OpenResult { Ready, Damaged, Unwritable };

    std::filesystem::path file;
    // Declared before the statements so that they are finalized first.
    std::unique_ptr<Database> db;
    Statement upsert;
    Statement deleteAll;
    Statement restartLog;
    std::unordered_map<std::string, Value> values;
    bool persistent = false;
    bool writeFailureLogged = false;
    bool checkpointFailureLogged = false;
    // Why the last open attempt did not reach Ready.
    int failureCode = Database::kOk;
    std::string failureReason;

    OpenResult fail(int code, const std::string& reason);
    OpenResult openWritable();
    bool loadValues(Database& database);
    void closeDatabase();
    void keepInMemoryOnly(const std::string& reason, bool readSavedValues = true);
    void set(const std::string& key, Value value);
    bool save(const std::string& key, const Value& value);
    void writeFailed(const std::string& what, const std::string& reason);
    const Value* find(const std::string& key, Kind kind) const;
};

Store::Impl::OpenResult Store::Impl::fail(int code, const std::string& reason) {
    failureCode = code;
    failureReason = reason;
    const bool damaged = code == Database::kNotADatabase || code == Database::kCorrupt;
    return damaged ? OpenResult::Damaged : OpenResult::Unwritable;
}

Store::Impl::OpenResult Store::Impl::openWritable() {
    values.clear();
    db = std::make_unique<Database>();
    if (!db->open(file, Database::ReadWrite | Database::Create)) {
        return fail(db->errorCode(), db->errorMessage());
    }
    if (db->isReadOnly()) {
        return fail(Database::kReadOnly, "the file is read-only");
    }
    // SQLite reads nothing at open: this first statement is where a file that is not a
    // database shows up (as error 26).
    std::string verdict;
    if (!db->queryText("PRAGMA integrity_check", verdict)) {
        return fail(db->errorCode(), db->errorMessage());
    }
    if (verdict != "ok") {
        return fail(Database::kCorrupt, "integrity check: " + verdict);
    }
    std::string journalMode;
    if (!db->queryText("PRAGMA journal_mode=WAL", journalMode)) {
        return fail(db->errorCode(), db->errorMessage());
    }
    if (journalMode != "wal") {
        // Some platforms' file systems lack the shared memory WAL needs. Sets still commit,
        // through a rollback journal, only more slowly.
        logInfo("prefs: write-ahead log unavailable, using journal mode '" + journalMode + "'");
    }
    if (!db->exec(kConnectionSetup)) {
        return fail(db->errorCode(), db->errorMessage());
    }
    upsert = db->prepare(kUpsertSql);
    deleteAll = db->prepare(kDeleteAllSql);
    restartLog = db->prepare(kRestartLogSql);
    if (!upsert.valid() || !deleteAll.valid() || !restartLog.valid()) {
        return fail(db->errorCode(), db->errorMessage());
    }
    if (!loadValues(*db)) {
        return fail(failureCode, failureReason);
    }
    return OpenResult::Ready;
}

bool Store::Impl::loadValues(Database& database) {
    values.clear();
    Statement select = database.prepare(kSelectAllSql, false);
    if (!select.valid()) {
        failureCode = database.errorCode();
        failureReason = database.errorMessage();
        return false;
    }
    int unknownKinds = 0;
    Statement::StepResult step;
    while ((step = select.step()) == Statement::StepResult::Row) {
        Value value;
        switch (select.columnInt(1)) {
        case kStoredInt:
            value.kind = Kind::Int;
            value.intValue = static_cast<std::int32_t>(select.columnInt64(2));
            break;
        case kStoredFloat:
            value.kind = Kind::Float;
            value.floatValue = static_cast<float>(select.columnDouble(3));
            break;
        case kStoredString:
            value.kind = Kind::String;
            value.stringValue = select.columnText(4);
            break;
        default:
            ++unknownKinds;
            continue;
        }
        values.insert_or_assign(select.columnText(0), std::move(value));
    }
    if (step == Statement::StepResult::Error) {
        values.clear();
        failureCode = select.errorCode();
        failureReason = select.errorMessage();
        return false;
    }
    if (unknownKinds > 0) {
        // Likely written by a newer build; those rows are left alone on disk.
        logWarning("prefs: ignored " + std::to_string(unknownKinds) +
                   " saved value(s) of an unknown kind in " + file.string());
    }
    return true;
}

void Store::Impl::closeDatabase() {
    upsert = Statement();
    deleteAll = Statement();
    restartLog = Statement();
    db.reset();
}

// Used when the file cannot be written: reads whatever is saved, if it can be read at all, so
// the player keeps their settings this session; every later set lives in memory only.
void Store::Impl::keepInMemoryOnly(const std::string& reason, bool readSavedValues) {
    closeDatabase();
    values.clear();
    persistent = false;
    bool loaded = false;
    if (readSavedValues && pathExists(file)) {
        // A plain read-only open sees changes still in the -wal file, but needs to create the
        // -shm file when it is missing; an immutable open needs nothing but the file itself.
        for (unsigned flags : {unsigned{Database::ReadOnly}, unsigned{Database::Immutable}}) {
            auto readOnly = std::make_unique<Database>();
            if (readOnly->open(file, flags) && loadValues(*readOnly)) {
                db = std::move(readOnly);
                loaded = true;
                break;
            }
        }
    }
    writeFailureLogged = true;
    logWarning("prefs: cannot write " + file.string() + " (" + reason + "); " +
               (loaded ? "read " + std::to_string(values.size()) + " saved value(s), changes"
                       : "starting empty, values") +
               " are kept in memory only this session");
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
    if (persistent) {
        save(key, value);
    }
    if (it != values.end()) {
        it->second = std::move(value);
    } else {
        values.emplace(key, std::move(value));
    }
}

bool Store::Impl::save(const std::string& key, const Value& value) {
    // Outside a transaction, the INSERT commits by itself when step() returns Done.
    bool bound = upsert.bindText(1, key) && upsert.bindInt(2, storedKind(value.kind));
    bound =
        bound && (value.kind == Kind::Int ? upsert.bindInt(3, value.intValue) : upsert.bindNull(3));
    bound = bound && (value.kind == Kind::Float ? upsert.bindDouble(4, value.floatValue)
                                                : upsert.bindNull(4));
    bound = bound && (value.kind == Kind::String ? upsert.bindText(5, value.stringValue)
                                                 : upsert.bindNull(5));
    const bool saved = bound && upsert.step() == Statement::StepResult::Done;
    upsert.reset();
    if (!saved) {
        writeFailed("save '" + key + "'", upsert.errorMessage());
    }
    return saved;
}

// After a failed write nothing more is written: a later write succeeding (say, once some disk
// space is freed) would leave the file with a mix of old and new values.
void Store::Impl::writeFailed(const std::string& what, const std::string& reason) {
    persistent = false;
    if (!writeFailureLogged) {
        writeFailureLogged = true;
        logError("prefs: could not " + what + " in " + file.string() + " (" + reason +
                 "); preferences are kept in memory only from now on");
    }
}

Store::Store() : impl_(std::make_unique<Impl>()) {}

Store::~Store() = default;

std::unique_ptr<Store> Store::open(const std::filesystem::path& file) {
    std::unique_ptr<Store> store(new Store());
    Impl& impl = *store->impl_;
    impl.file = file;

    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    if (error) {
        impl.keepInMemoryOnly("cannot create its folder: " + error.message());
        return store;
    }

    Impl::OpenResult result = impl.openWritable();
    if (result == Impl::OpenResult::Damaged) {
        const std::string reason = impl.failureReason;
        impl.closeDatabase();
        const std::filesystem::path aside = moveAside(file);
        if (aside.empty()) {
            // Values read from a damaged file cannot be trusted, so none are read.
            impl.keepInMemoryOnly("it is damaged (" + reason + ") and could not be moved aside",
                                  false);
            return store;
        }
        logWarning("prefs: " + file.string() + " was damaged (" + reason + "); moved it to " +
                   aside.string() + " and started with empty preferences");
        result = impl.openWritable();
    }
    if (result != Impl::OpenResult::Ready) {
        impl.keepInMemoryOnly(impl.failureReason);
        return store;
    }
    impl.persistent = true;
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
    if (!impl_->persistent) {
        return;
    }
    const bool cleared = impl_->deleteAll.step() == Statement::StepResult::Done;
    impl_->deleteAll.reset();
    if (!cleared) {
        impl_->writeFailed("clear the preferences", impl_->deleteAll.errorMessage());
    }
}

void Store::checkpoint() {
    if (!impl_->persistent) {
        return;
    }
    // PASSIVE rather than TRUNCATE: the -wal file keeps its size and the next sets overwrite
    // blocks it already has. Truncating made the file system allocate them again, and sets
    // then stalled for milliseconds now and then. SQLite still deletes the file on close.
    // The result row starts with 1 when the log could not be folded in completely.
    std::string busy;
    const bool done = impl_->db->queryText("PRAGMA wal_checkpoint(PASSIVE)", busy) && busy == "0";
    if (!done) {
        if (!impl_->checkpointFailureLogged) {
            impl_->checkpointFailureLogged = true;
            // Nothing is lost: the sets stay in the log and the next checkpoint retries.
            logWarning("prefs: checkpoint of " + impl_->file.string() + " did not complete (" +
                       (busy == "1" ? std::string("database busy") : impl_->db->errorMessage()) +
                       ")");
        }
        return;
    }
    // The first commit after a checkpoint starts the log over from its beginning, and SQLite
    // fsyncs the new log header then, even with synchronous=NORMAL. A no-op write made here,
    // during the scene load, takes that fsync out of the next set.
    const bool restarted = impl_->restartLog.step() == Statement::StepResult::Done;
    impl_->restartLog.reset();
    if (!restarted) {
        impl_->writeFailed("restart the write-ahead log", impl_->restartLog.errorMessage());
    }
}

bool Store::persistent() const {
    return impl_->persistent;
}

const std::filesystem::path& Store::file() const {
    return impl_->file;
}

Database* Store::database() {
    return impl_->db.get();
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
