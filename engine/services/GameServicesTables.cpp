/*
 * Keeps achievement progress and leaderboard scores in the store's SQLite database. Each public
 * call fetches the database afresh, makes sure of the tables, then prepares and steps its
 * statements. Without a database the calls do nothing and report failure. The first failure to
 * create or write is also logged.
 */
#include "engine/services/GameServicesTables.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/Store.h"

namespace engine {
namespace {

// IF NOT EXISTS lets this run on a database that already has the tables. Scores have no key column
// of their own; SQLite's built-in rowid identifies them.
constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS gameservice_achievements("
    "  id TEXT PRIMARY KEY NOT NULL,"
    "  progress REAL NOT NULL,"
    "  unlocked INTEGER NOT NULL,"
    "  unlocked_at TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS gameservice_scores("
    "  leaderboard TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  posted_at TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS gameservice_scores_by_board ON gameservice_scores(leaderboard);";

constexpr const char* kSelectAchievements =
    "SELECT id, progress, unlocked, unlocked_at FROM gameservice_achievements";
// load reads the columns by position, so their order here must match its column numbers. New
// rowids normally go up, which puts the scores in posting order.
constexpr const char* kSelectScores =
    "SELECT rowid, leaderboard, score, posted_at FROM gameservice_scores ORDER BY rowid";
// REPLACE removes the old row and inserts a new one, so all four columns are given: one left out
// would lose its stored value.
constexpr const char* kUpsertAchievement =
    "INSERT OR REPLACE INTO gameservice_achievements(id, progress, unlocked, unlocked_at) "
    "VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kInsertScore =
    "INSERT INTO gameservice_scores(leaderboard, score, posted_at) VALUES(?1, ?2, ?3)";
constexpr const char* kDeleteScore = "DELETE FROM gameservice_scores WHERE rowid = ?1";

} // namespace

Database* GameServicesTables::database() const {
    return store_.database();
}

bool GameServicesTables::ensureTables(Database& db) {
    // Success is remembered, while a failure is tried again on the next call.
    if (!tablesReady_) {
        // A read-only database cannot create them; reading then works only if they exist.
        tablesReady_ = db.isReadOnly() || db.exec(kCreateTables);
        if (!tablesReady_) {
            writeFailed(db, "create the tables");
        }
    }
    return tablesReady_;
}

// Warns once per object, so a database that stays broken does not fill the log. Later writes are
// still attempted.
void GameServicesTables::writeFailed(Database& db, const std::string& what) {
    if (failureLogged_) {
        return;
    }
    failureLogged_ = true;
    logWarning("game services: cannot " + what + " in " + db.file().string() + " (" +
               db.errorMessage() + "); achievements and scores are kept in memory only");
}

bool GameServicesTables::load(std::vector<AchievementRow>& achievements,
                              std::vector<ScoreRow>& scores) {
    Database* db = database();
    if (!db || !ensureTables(*db)) {
        return false;
    }
    Statement readAchievements = db->prepare(kSelectAchievements, false);
    Statement readScores = db->prepare(kSelectScores, false);
    if (!readAchievements.valid() || !readScores.valid()) {
        return false;
    }
    // Rows gather in local lists first, so an error halfway through either table leaves both of
    // the caller's lists untouched.
    std::vector<AchievementRow> achievementRows;
    Statement::StepResult step;
    while ((step = readAchievements.step()) == Statement::StepResult::Row) {
        achievementRows.push_back({readAchievements.columnText(0), readAchievements.columnDouble(1),
                                   readAchievements.columnInt(2) != 0,
                                   readAchievements.columnText(3)});
    }
    // The loop ends on an error as well as after the last row; without this test a partial read
    // would pass for a full one.
    if (step == Statement::StepResult::Error) {
        return false;
    }
    std::vector<ScoreRow> scoreRows;
    while ((step = readScores.step()) == Statement::StepResult::Row) {
        scoreRows.push_back({readScores.columnInt64(0), readScores.columnText(1),
                             readScores.columnInt64(2), readScores.columnText(3)});
    }
    if (step == Statement::StepResult::Error) {
        return false;
    }
    achievements = std::move(achievementRows);
    scores = std::move(scoreRows);
    return true;
}

bool GameServicesTables::saveAchievement(const AchievementRow& row) {
    Database* db = database();
    if (!db || !ensureTables(*db)) {
        return false;
    }
    Statement upsert = db->prepare(kUpsertAchievement, false);
    // The chain stops at the first failure, so the statement runs only with all four values bound.
    // Parameters count from 1, the columns in load from 0.
    const bool done =
        upsert.valid() && upsert.bindText(1, row.id) && upsert.bindDouble(2, row.progress) &&
        upsert.bindInt(3, row.unlocked ? 1 : 0) && upsert.bindText(4, row.unlockedAt) &&
        upsert.step() == Statement::StepResult::Done;
    if (!done) {
        writeFailed(*db, "save achievement '" + row.id + "'");
    }
    return done;
}

std::int64_t GameServicesTables::addScore(const std::string& leaderboard, std::int64_t score,
                                          const std::string& postedAt) {
    Database* db = database();
    if (!db || !ensureTables(*db)) {
        return 0;
    }
    Statement insert = db->prepare(kInsertScore, false);
    const bool done = insert.valid() && insert.bindText(1, leaderboard) &&
                      insert.bindInt64(2, score) && insert.bindText(3, postedAt) &&
                      insert.step() == Statement::StepResult::Done;
    if (!done) {
        writeFailed(*db, "save a score of '" + leaderboard + "'");
        return 0;
    }
    return db->lastInsertRowId();
}

bool GameServicesTables::removeScore(std::int64_t rowId) {
    Database* db = database();
    // Turns away the 0 that addScore returns for a score it did not write; SQLite's own numbering
    // starts at 1.
    if (!db || rowId <= 0 || !ensureTables(*db)) {
        return false;
    }
    Statement remove = db->prepare(kDeleteScore, false);
    const bool done = remove.valid() && remove.bindInt64(1, rowId) &&
                      remove.step() == Statement::StepResult::Done;
    if (!done) {
        writeFailed(*db, "remove an old score");
    }
    // Deleting a row that is already gone also succeeds, so true does not prove that one was
    // there.
    return done;
}

} // namespace engine
