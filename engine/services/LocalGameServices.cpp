/*
 * Keeps the player's progress and ranked scores in two maps keyed by id, and answers the game from
 * them rather than from the database. The constructor fills the maps from the tables; each
 * accepted report then updates its map and writes the change through. Status lists are built by
 * walking the catalogue and joining in what the maps hold. Reports are refused until initialize()
 * and then activate() have run, and view requests also need signIn(); an accepted view waits in
 * pendingView_ until it is cleared.
 */
#include "engine/services/LocalGameServices.h"

#include "engine/core/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/storage/Store.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

namespace engine {
namespace {

// Formats seconds since 1970 as UTC, so 0 gives "1970-01-01T00:00:00Z". gmtime_r fills the local
// struct instead of a buffer shared with other callers.
std::string utcText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::int64_t systemSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Lets callers pass no callback, since calling an empty std::function throws. The methods here
// call it last, so a callback that makes another report finds the state already updated.
void finish(const GameServices::Completion& done, bool success) {
    if (done) {
        done(success);
    }
}

} // namespace

// An empty clock is replaced by the system one, so nowText() can call clock_ without a test.
// load() runs in the body because it needs both the catalogue and the tables in place.
LocalGameServices::LocalGameServices(Store& store, GameServicesCatalogue catalogue, Clock clock)
    : catalogue_(std::move(catalogue)), tables_(store),
      clock_(clock ? std::move(clock) : Clock(systemSeconds)) {
    load();
}

void LocalGameServices::load() {
    std::vector<GameServicesTables::AchievementRow> achievementRows;
    std::vector<GameServicesTables::ScoreRow> scoreRows;
    if (!tables_.load(achievementRows, scoreRows)) {
        return;
    }
    // Rows of ids the catalogue no longer lists stay on disk untouched but are not shown.
    for (const auto& row : achievementRows) {
        if (catalogue_.findAchievement(row.id)) {
            progress_[row.id] = {std::clamp(row.progress, 0.0, 100.0), row.unlocked,
                                 row.unlockedAt};
        }
    }
    // Rows arrive in the order they were posted, and insertRanked() puts ties last, so equal
    // scores keep their posting order across a restart.
    for (const auto& row : scoreRows) {
        if (const auto* board = catalogue_.findLeaderboard(row.leaderboard)) {
            insertRanked(scores_[row.leaderboard], {row.rowId, {row.score, row.postedAt}},
                         board->lowerIsBetter);
        }
    }
}

std::string LocalGameServices::nowText() const {
    return utcText(clock_());
}

bool LocalGameServices::ready(const char* what) const {
    if (initialized_ && activated_) {
        return true;
    }
    logWarning(std::string("game services: ") + what +
               " before the service was initialised and activated");
    return false;
}

void LocalGameServices::initialize(const GameServicesConfig&) {
    // The local profile needs no client options.
    initialized_ = true;
}

// A call made too early is dropped, not remembered: activate() has to be called again after
// initialize().
void LocalGameServices::activate() {
    if (!initialized_) {
        logWarning("game services: activate before the service was initialised");
        return;
    }
    activated_ = true;
}

void LocalGameServices::signIn(Completion done) {
    if (!ready("sign-in")) {
        finish(done, false);
        return;
    }
    signedIn_ = true;
    finish(done, true);
}

// upper_bound finds the first entry that ranks strictly after the new score. On a board of 50, 40,
// 40 with higher scores first, a 45 goes in at index 1 and another 40 at the end. std::move is
// only a cast here, so the search still reads an intact score.
void LocalGameServices::insertRanked(std::vector<KeptScore>& board, KeptScore score,
                                     bool lowerIsBetter) {
    const auto ranksBefore = [lowerIsBetter](const KeptScore& a, const KeptScore& b) {
        return lowerIsBetter ? a.entry.score < b.entry.score : a.entry.score > b.entry.score;
    };
    board.insert(std::upper_bound(board.begin(), board.end(), score, ranksBefore),
                 std::move(score));
}

void LocalGameServices::reportScore(const std::string& leaderboardId, std::int64_t score,
                                    Completion done) {
    if (!ready("score report")) {
        finish(done, false);
        return;
    }
    const auto* info = catalogue_.findLeaderboard(leaderboardId);
    if (!info) {
        logWarning("game services: score for the unknown leaderboard '" + leaderboardId + "'");
        finish(done, false);
        return;
    }
    KeptScore kept;
    kept.entry = {score, nowText()};
    // The row id is kept with the entry so that the same row can be deleted when the score drops
    // off the board.
    kept.rowId = tables_.addScore(leaderboardId, score, kept.entry.postedAt);
    auto& board = scores_[leaderboardId];
    insertRanked(board, std::move(kept), info->lowerIsBetter);
    // The new score may itself be the one dropped: on a full board whose worst entry is 50,
    // another 50 lands last and is removed again. It is a loop because load() inserts every stored
    // row, so 12 loaded scores plus a new one shed three.
    while (board.size() > kKeptScores) {
        tables_.removeScore(board.back().rowId);
        board.pop_back();
    }
    // Kept in memory even if the database refused it: the report itself was accepted.
    finish(done, true);
}

void LocalGameServices::reportProgress(const std::string& achievementId, double progress,
                                       Completion done) {
    if (!ready("achievement report")) {
        finish(done, false);
        return;
    }
    if (!catalogue_.findAchievement(achievementId)) {
        logWarning("game services: progress for the unknown achievement '" + achievementId + "'");
        finish(done, false);
        return;
    }
    // A NaN would slip through the clamp and lose in std::max below, and the report would be
    // answered as a success with nothing changed.
    if (std::isnan(progress)) {
        logWarning("game services: progress for '" + achievementId + "' is not a number");
        finish(done, false);
        return;
    }
    // Creates the entry at 0 percent on the first report, which is why the id is checked before
    // this point.
    Progress& state = progress_[achievementId];
    // Progress only moves forward, so a late or repeated report never takes an unlock back.
    const double percent = std::max(state.percent, std::clamp(progress, 0.0, 100.0));
    // From 40 percent, a report of 25 stays at 40 and writes nothing, while 130 is clamped to 100,
    // unlocks, stamps the date and is saved. The separate unlock test also covers a row loaded at
    // 100 but not marked unlocked, where the percentage itself does not change.
    const bool unlocks = percent >= 100.0 && !state.unlocked;
    if (percent != state.percent || unlocks) {
        state.percent = percent;
        if (unlocks) {
            state.unlocked = true;
            state.unlockedAt = nowText();
        }
        tables_.saveAchievement({achievementId, state.percent, state.unlocked, state.unlockedAt});
    }
    finish(done, true);
}

// There is no callback, so a refusal shows only in the log. A second request replaces one that is
// still pending.
void LocalGameServices::showView(GameServicesView view, const char* what) {
    if (!ready(what)) {
        return;
    }
    if (!signedIn_) {
        logInfo(std::string("game services: ") + what + " ignored, no player is signed in");
        return;
    }
    pendingView_ = view;
}

void LocalGameServices::showLeaderboards() {
    showView(GameServicesView::Leaderboards, "leaderboards view");
}

void LocalGameServices::showAchievements() {
    showView(GameServicesView::Achievements, "achievements view");
}

std::vector<AchievementStatus> LocalGameServices::achievements() const {
    std::vector<AchievementStatus> out;
    out.reserve(catalogue_.achievements.size());
    for (const auto& a : catalogue_.achievements) {
        AchievementStatus status;
        status.id = a.id;
        status.title = a.title;
        status.description = a.description;
        // An achievement without saved progress keeps the status defaults: 0 percent, locked, no
        // date.
        if (auto it = progress_.find(a.id); it != progress_.end()) {
            status.progress = it->second.percent;
            status.unlocked = it->second.unlocked;
            status.unlockedAt = it->second.unlockedAt;
        }
        out.push_back(std::move(status));
    }
    return out;
}

// Uses find() so that asking about a board never adds one; a board with no scores yet and an
// unknown id both give an empty list.
std::vector<ScoreEntry> LocalGameServices::leaderboard(const std::string& leaderboardId) const {
    std::vector<ScoreEntry> out;
    if (auto it = scores_.find(leaderboardId); it != scores_.end()) {
        for (const auto& kept : it->second) {
            out.push_back(kept.entry);
        }
    }
    return out;
}

std::vector<LeaderboardStatus> LocalGameServices::leaderboards() const {
    std::vector<LeaderboardStatus> out;
    for (const auto& l : catalogue_.leaderboards) {
        out.push_back({l.id, l.title, l.unit, l.lowerIsBetter, leaderboard(l.id)});
    }
    return out;
}

// The service holds a reference to the store through its tables, so the store must outlive it.
bool installLocalGameServices(EngineContext& engine, Store& store) {
    GameServicesCatalogue catalogue;
    std::string error;
    if (!GameServicesCatalogue::load(engine.assets().dataFile("data/gameservices.json"), catalogue,
                                     error, &engine.assets())) {
        logError("game services: " + error);
        return false;
    }
    engine.setService<GameServices>(
        std::make_shared<LocalGameServices>(store, std::move(catalogue)));
    return true;
}

} // namespace engine
