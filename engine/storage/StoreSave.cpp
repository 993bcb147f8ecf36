// Saving: every value set since the last commit goes into the file in one transaction, and
// the write-ahead log is folded in where a pause does not show.
#include "engine/core/Log.h"
#include "engine/storage/StoreImpl.h"

#include <utility>

namespace engine {

using namespace storeimpl;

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
    bool done = run(writer.begin);
    if (done && clearUnsaved) {
        done = run(writer.deleteAll);
    }
    for (auto it = unsaved.begin(); done && it != unsaved.end(); ++it) {
        done = writeRow(*it, values.at(*it));
    }
    // A log starts over at the first commit after a checkpoint folded all of it in: that
    // commit carries the id. The others do not, so a set costs what bare SQLite's does.
    // Without a log (the browser, which copies the whole file after each commit) every commit
    // still writes it, as it always has: without it, a page reloaded right after a set lost
    // that set in about a third of the browser runs, and every one kept it with it.
    const bool stamp = !writer.writesLog || !logStarted;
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
    if (stamp) {
        writer.db->logStartedOver(); // It did, with the id in it.
    } else {
        // Started over under a checkpoint made elsewhere (another copy of the game), the log
        // holds no id yet. It follows before the set returns; should the game die in between,
        // the next start moves the log aside with only this unreturned commit in it.
        proveLogIfStartedOver();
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

void Store::Impl::proveLogIfStartedOver() {
    // The game service's tables commit through the same connection, outside commitUnsaved;
    // the engine's per-frame saveWaiting comes here for them.
    if (saving == Saving::On && writer.writesLog && writer.db->logStartedOver()) {
        logStarted = run(writer.stampId);
        writer.db->logStartedOver(); // The id's own commit.
    }
}

void Store::Impl::prepareLog() {
    // The first commit after a checkpoint starts the log over from its beginning, and SQLite
    // fsyncs the new log header then, even with synchronous=NORMAL. A no-op write made at a
    // moment where a pause does not show takes that fsync out of the next set. A busy file or
    // a failure here costs nothing: the next set does the same work, or meets the same failure.
    if (saving == Saving::On && writer.writesLog && !logStarted) {
        logStarted = run(writer.stampId);
        writer.db->logStartedOver(); // Started over with the id in it.
    }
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

Store::Batch::Batch(Store& store) : store_(store) {
    ++store_.impl_->batchDepth;
}

Store::Batch::~Batch() {
    Impl& impl = *store_.impl_;
    if (--impl.batchDepth == 0 && impl.saving == Impl::Saving::On) {
        impl.commitUnsaved();
    }
}

} // namespace engine
