/*
 * Answers game-service calls without a real platform: sign-in and reports work out success from
 * the current state and the preset outcomes, are recorded, and then run their callback, if given,
 * before returning. Calls that fail are recorded too.
 */
#include "engine/services/HeadlessGameServices.h"

#include <utility>

namespace engine {

void HeadlessGameServices::initialize(const GameServicesConfig&) {
    initialized_ = true;
    record({Call::Initialize, {}, 0, 0.0, true});
}

// An activation before initialize() fails and is not made up for later: activate() must then be
// called again.
void HeadlessGameServices::activate() {
    // Like a real platform, activation needs an initialised instance.
    activated_ = initialized_;
    record({Call::Activate, {}, 0, 0.0, activated_});
}

void HeadlessGameServices::signIn(Completion done) {
    const bool success = ready() && signInSucceeds;
    // A failed attempt does not sign out a player who is already signed in.
    signedIn_ = signedIn_ || success;
    record({Call::SignIn, {}, 0, 0.0, success});
    if (done) {
        done(success);
    }
}

void HeadlessGameServices::reportScore(const std::string& leaderboardId, std::int64_t score,
                                       Completion done) {
    const bool success = ready() && reportsSucceed;
    record({Call::ReportScore, leaderboardId, score, 0.0, success});
    if (done) {
        done(success);
    }
}

void HeadlessGameServices::reportProgress(const std::string& achievementId, double progress,
                                          Completion done) {
    const bool success = ready() && reportsSucceed;
    record({Call::ReportProgress, achievementId, 0, progress, success});
    if (done) {
        done(success);
    }
}

void HeadlessGameServices::showView(Call call, GameServicesView view) {
    const bool shown = ready() && signedIn_;
    // A refused request leaves an earlier pending view in place.
    if (shown) {
        pendingView_ = view;
    }
    record({call, {}, 0, 0.0, shown});
}

void HeadlessGameServices::showLeaderboards() {
    showView(Call::ShowLeaderboards, GameServicesView::Leaderboards);
}

void HeadlessGameServices::showAchievements() {
    showView(Call::ShowAchievements, GameServicesView::Achievements);
}

// The counts still include calls the list has dropped; the list keeps the newest kKeptCalls.
void HeadlessGameServices::record(Record r) {
    ++counts_[static_cast<std::size_t>(r.call)];
    calls_.push_back(std::move(r));
    if (calls_.size() > kKeptCalls) {
        calls_.pop_front();
    }
}

} // namespace engine
