// The game service of this game: a local player profile, with achievements and leaderboard
// scores kept in the store's database beside the preferences, and no network.
//
// Sign-in always succeeds. Completion callbacks run before the call returns, on the caller's
// (main) thread, so game logic never runs from anywhere else. Because the profile is always
// there, reports count whether or not sign-in has happened; only the views need a signed-in
// player. Every call needs initialize() and activate() first, as on any platform.
//
// Achievements and leaderboards are those of the catalogue (data/gameservices.json); a
// report for an id it does not know fails with one log line. Progress never goes back; 100
// unlocks the achievement and stamps the date. Each leaderboard keeps its best entries in the
// catalogue's order (a lower time ranks first on an "ascending" board).
#pragma once

#include "engine/services/GameServices.h"
#include "engine/services/GameServicesCatalogue.h"
#include "engine/services/GameServicesTables.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class EngineContext;
class Store;

class LocalGameServices : public GameServices {
  public:
    /// Seconds since 1970-01-01 UTC; the dates of unlocks and scores come from it.
    using Clock = std::function<std::int64_t()>;

    /// Entries kept per leaderboard.
    static constexpr std::size_t kKeptScores = 10;

    /// Reads the saved achievements and scores from `store` (nothing for an in-memory store).
    /// `clock` defaults to the system clock.
    LocalGameServices(Store& store, GameServicesCatalogue catalogue, Clock clock = {});

    void initialize(const GameServicesConfig& config) override;
    void activate() override;
    bool isSignedIn() const override { return signedIn_; }
    void signIn(Completion done) override;
    void reportScore(const std::string& leaderboardId, std::int64_t score,
                     Completion done) override;
    void reportProgress(const std::string& achievementId, double progress,
                        Completion done) override;
    void showLeaderboards() override;
    void showAchievements() override;

    GameServicesView pendingView() const override { return pendingView_; }
    void clearPendingView() override { pendingView_ = GameServicesView::None; }
    std::vector<AchievementStatus> achievements() const override;
    std::vector<LeaderboardStatus> leaderboards() const override;
    std::vector<ScoreEntry> leaderboard(const std::string& leaderboardId) const override;

    /// The local profile's display name.
    const std::string& playerName() const { return playerName_; }
    const GameServicesCatalogue& catalogue() const { return catalogue_; }

  private:
    struct Progress {
        double percent = 0.0;
        bool unlocked = false;
        std::string unlockedAt;
    };
    struct KeptScore {
        std::int64_t rowId = 0; ///< 0 when not saved
        ScoreEntry entry;
    };

    /// False, with one log line naming `what`, unless initialize() and activate() ran.
    bool ready(const char* what) const;
    /// Puts a score in its place among a board's entries, equal scores after earlier ones.
    static void insertRanked(std::vector<KeptScore>& board, KeptScore score, bool lowerIsBetter);
    void load();
    std::string nowText() const;
    void showView(GameServicesView view, const char* what);

    GameServicesCatalogue catalogue_;
    GameServicesTables tables_;
    Clock clock_;
    std::string playerName_ = "Player";
    std::map<std::string, Progress> progress_;
    std::map<std::string, std::vector<KeptScore>> scores_;
    GameServicesView pendingView_ = GameServicesView::None;
    bool initialized_ = false;
    bool activated_ = false;
    bool signedIn_ = false;
};

/// Makes the local game service the engine's GameServices, with the catalogue from the asset
/// folder's data/gameservices.json and the engine's store. False, logged, if the catalogue
/// cannot be read; the service installed before then stays.
bool installLocalGameServices(EngineContext& engine, Store& store);

} // namespace engine
