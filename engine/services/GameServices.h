// The game-service platform: a signed-in player, achievements and leaderboards.
//
// The game initialises and activates the platform, signs the player in once, then reports
// achievement progress and leaderboard scores and may ask for the platform's views. Every
// call is made on the main thread, and every completion callback runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Client options for the platform. The game uses the default, which sets none.
struct GameServicesConfig {
    /// Named options ("saved games", extra permissions, …); none are set by default.
    std::vector<std::string> options;
};

/// A view the player asked for; an in-game panel presents it and then clears it.
enum class GameServicesView { None, Leaderboards, Achievements };

struct AchievementStatus {
    std::string id;
    std::string title;
    std::string description;
    /// Percent, 0..100.
    double progress = 0.0;
    bool unlocked = false;
    /// "YYYY-MM-DDThh:mm:ssZ" (UTC) when unlocked, else empty.
    std::string unlockedAt;
};

struct ScoreEntry {
    std::int64_t score = 0;
    /// "YYYY-MM-DDThh:mm:ssZ" (UTC).
    std::string postedAt;
};

struct LeaderboardStatus {
    std::string id;
    std::string title;
    /// What the scores count, for display ("milliseconds"); may be empty.
    std::string unit;
    bool lowerIsBetter = false;
    /// Best first.
    std::vector<ScoreEntry> best;
};

class GameServices {
  public:
    /// Receives whether the call succeeded.
    using Completion = std::function<void(bool success)>;

    virtual ~GameServices() = default;

    /// A client configuration with no options set.
    static GameServicesConfig buildDefaultConfig() { return {}; }

    /// Sets the platform up; nothing else works before this and activate().
    virtual void initialize(const GameServicesConfig& config) = 0;
    /// Makes this platform the one the game's sign-in, report and view calls reach.
    virtual void activate() = 0;
    virtual bool isSignedIn() const = 0;
    /// Asks the local player to sign in.
    virtual void signIn(Completion done) = 0;
    /// Posts a score to a leaderboard.
    virtual void reportScore(const std::string& leaderboardId, std::int64_t score,
                             Completion done) = 0;
    /// Reports progress (percent) toward an achievement; 100 unlocks it.
    virtual void reportProgress(const std::string& achievementId, double progress,
                                Completion done) = 0;
    /// Asks for the leaderboards view (only while signed in).
    virtual void showLeaderboards() = 0;
    /// Asks for the achievements view (only while signed in).
    virtual void showAchievements() = 0;

    /// The view asked for and not yet presented.
    virtual GameServicesView pendingView() const = 0;
    /// Called by the panel once it has presented the view.
    virtual void clearPendingView() = 0;
    /// Every known achievement with the player's progress, in the platform's order.
    virtual std::vector<AchievementStatus> achievements() const = 0;
    /// Every known leaderboard with its best entries.
    virtual std::vector<LeaderboardStatus> leaderboards() const = 0;
    /// The best entries of one leaderboard, best first (empty if unknown).
    virtual std::vector<ScoreEntry> leaderboard(const std::string& leaderboardId) const = 0;
};

} // namespace engine
