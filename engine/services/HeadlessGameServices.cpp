#include "engine/services/HeadlessGameServices.h"

#include <algorithm>

namespace engine {

void HeadlessGameServices::initialize(const GameServicesConfig&) {
    initialized_ = true;
    calls_.push_back({Call::Initialize, {}, 0, 0.0, true});
}

void HeadlessGameServices::activate() {
    // Like a real platform, activation needs an initialised instance.
    activated_ = initialized_;
    calls_.push_back({Call::Activate, {}, 0, 0.0, activated_});
}

void HeadlessGameServices::signIn(Completion done) {
    const bool success = ready() && signInSucceeds;
    signedIn_ = signedIn_ || success;
    calls_.push_back({Call::SignIn, {}, 0, 0.0, success});
    if (done) {
        done(success);
    }
}

void HeadlessGameServices::reportScore(const std::string& leaderboardId, std::int64_t score,
                                       Completion done) {
    const bool success = ready() && reportsSucceed;
    calls_.push_back({Call::ReportScore, leaderboardId, score, 0.0, success});
    if (done) {
        done(success);
    }
}

void HeadlessGameServices::reportProgress(const std::string& achievementId, double progress,
                                          Completion done) {
    const bool success = ready() && reportsSucceed;
    calls_.push_back({Call::ReportProgress, achievementId, 0, progress, success});
    if (done) {
        done(success);
    }
}

void HeadlessGameServices::showView(Call call, GameServicesView view) {
    const bool shown = ready() && signedIn_;
    if (shown) {
        pendingView_ = view;
    }
    calls_.push_back({call, {}, 0, 0.0, shown});
}

void HeadlessGameServices::showLeaderboards() {
    showView(Call::ShowLeaderboards, GameServicesView::Leaderboards);
}

void HeadlessGameServices::showAchievements() {
    showView(Call::ShowAchievements, GameServicesView::Achievements);
}

int HeadlessGameServices::count(Call call) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [call](const Record& r) { return r.call == call; }));
}

} // namespace engine
