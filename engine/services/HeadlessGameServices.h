// The game service of headless runs and tests: keeps no achievements or scores, records the
// latest calls in order and counts every call, and answers with configurable results, so a
// test can check exactly what the game asked for. Callbacks run before the call returns. The
// record is bounded, so a long headless run does not grow with every report it makes.
#pragma once

#include "engine/services/GameServices.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

class HeadlessGameServices : public GameServices {
  public:
    enum class Call {
        Initialize,
        Activate,
        SignIn,
        ReportScore,
        ReportProgress,
        ShowLeaderboards,
        ShowAchievements
    };

    struct Record {
        Call call = Call::Initialize;
        std::string id;         ///< leaderboard or achievement id
        std::int64_t score = 0; ///< ReportScore
        double progress = 0.0;  ///< ReportProgress
        /// What the call answered (or, for views, whether the view was set).
        bool success = false;
    };

    /// What sign-in answers once the platform is ready.
    bool signInSucceeds = true;
    /// What reports answer once the platform is ready.
    bool reportsSucceed = true;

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
    /// Empty: the stand-in knows no achievements.
    std::vector<AchievementStatus> achievements() const override { return {}; }
    /// Empty: the stand-in keeps no scores.
    std::vector<LeaderboardStatus> leaderboards() const override { return {}; }
    std::vector<ScoreEntry> leaderboard(const std::string&) const override { return {}; }

    /// The most calls the record keeps; older ones are dropped, their counts kept.
    static constexpr std::size_t kKeptCalls = 1000;

    /// The latest calls (at most kKeptCalls), in order.
    const std::deque<Record>& calls() const { return calls_; }
    /// How many calls of one kind were made since the start.
    int count(Call call) const { return counts_[static_cast<std::size_t>(call)]; }
    /// Whether initialize() and activate() have both been called.
    bool ready() const { return initialized_ && activated_; }

  private:
    void showView(Call call, GameServicesView view);
    void record(Record r);

    std::deque<Record> calls_;
    std::array<int, static_cast<std::size_t>(Call::ShowAchievements) + 1> counts_{};
    GameServicesView pendingView_ = GameServicesView::None;
    bool initialized_ = false;
    bool activated_ = false;
    bool signedIn_ = false;
};

} // namespace engine
