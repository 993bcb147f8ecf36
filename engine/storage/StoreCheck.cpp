// The checks a file passes before the store writes into it: where its links lead, whose
// write-ahead log lies beside it, whether SQLite finds it sound and whether it holds only what
// this game makes.
#include "engine/core/Log.h"
#include "engine/storage/StoreImpl.h"

namespace engine {

bool Store::Impl::linkedOutOfFolder() {
    std::filesystem::path target;
    if (const auto link = storefiles::linkOutOfFolder(file, target); !link.empty()) {
        // Neither read nor written: through the link the game would change, or create, a file
        // that is not in its data folder.
        logError("prefs: " + link.string() + " is a link to " + target.string() +
                 ", outside the data folder; preferences are kept in memory and not saved "
                 "this run");
        return true;
    }
    return false;
}

Store::Impl::OpenResult Store::Impl::setStrayLogAside() {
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
    return OpenResult::Ready;
}

Store::Impl::OpenResult Store::Impl::checkContents(Database& db) {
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
    return OpenResult::Ready;
}

} // namespace engine
