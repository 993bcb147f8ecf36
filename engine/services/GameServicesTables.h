// The local game service's tables in the store's database: one row per achievement the
// player has progress on, one row per kept leaderboard score. Every statement binds its values
// (ids come from data). Without a database (an in-memory store) nothing is read or written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Database;
class Store;

class GameServicesTables {
  public:
    struct AchievementRow {
        std::string id;
        double progress = 0.0;
        bool unlocked = false;
        std::string unlockedAt;
    };
    struct ScoreRow {
        std::int64_t rowId = 0;
        std::string leaderboard;
        std::int64_t score = 0;
        std::string postedAt;
    };

    explicit GameServicesTables(Store& store) : store_(store) {}

    /// Creates the tables if they are missing and reads every row, scores in the order they
    /// were posted. False if there is no database or it cannot be read (nothing is filled).
    bool load(std::vector<AchievementRow>& achievements, std::vector<ScoreRow>& scores);
    /// Writes one achievement's state, replacing any earlier one.
    bool saveAchievement(const AchievementRow& row);
    /// Adds a score; its row id, or 0 if it was not written.
    std::int64_t addScore(const std::string& leaderboard, std::int64_t score,
                          const std::string& postedAt);
    /// Removes a score that dropped out of the kept best entries.
    bool removeScore(std::int64_t rowId);

  private:
    /// Asked of the store every time: the store may give up its database after a failed write.
    Database* database() const;
    bool ensureTables(Database& db);
    void writeFailed(Database& db, const std::string& what);

    Store& store_;
    bool tablesReady_ = false;
    bool failureLogged_ = false;
};

} // namespace engine
