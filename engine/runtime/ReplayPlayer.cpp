#include "engine/runtime/ReplayPlayer.h"

#include "engine/core/Log.h"
#include "engine/services/GameServices.h"
#include "engine/storage/Store.h"

#include <algorithm>

namespace engine {
namespace {

/// Answers as the player's game service does, and reports nothing: a watched fight's win is
/// not the player's to score again.
class SilentGameServices : public GameServices {
  public:
    explicit SilentGameServices(std::shared_ptr<GameServices> real) : real_(std::move(real)) {}

    void initialize(const GameServicesConfig&) override {}
    void activate() override {}
    bool isSignedIn() const override { return real_ && real_->isSignedIn(); }
    void signIn(Completion done) override {
        if (done) {
            done(isSignedIn());
        }
    }
    // Tells the caller the score went through, so the game carries on as after a successful report
    // although nothing is passed to the real service.
    void reportScore(const std::string&, std::int64_t, Completion done) override {
        if (done) {
            done(true);
        }
    }
    void reportProgress(const std::string&, double, Completion done) override {
        if (done) {
            done(true);
        }
    }
    void showLeaderboards() override {}
    void showAchievements() override {}
    GameServicesView pendingView() const override { return GameServicesView::None; }
    void clearPendingView() override {}
    std::vector<AchievementStatus> achievements() const override {
        return real_ ? real_->achievements() : std::vector<AchievementStatus>{};
    }
    std::vector<LeaderboardStatus> leaderboards() const override {
        return real_ ? real_->leaderboards() : std::vector<LeaderboardStatus>{};
    }
    std::vector<ScoreEntry> leaderboard(const std::string& id) const override {
        return real_ ? real_->leaderboard(id) : std::vector<ScoreEntry>{};
    }

  private:
    std::shared_ptr<GameServices> real_;
};

} // namespace

std::unique_ptr<Store> storeOfReplay(const Replay& replay) {
    auto copy = Store::inMemory();
    for (const Store::Entry& entry : replay.store) {
        switch (entry.kind) {
        case Store::Kind::Int:
            copy->setInt(entry.key, entry.intValue);
            break;
        case Store::Kind::Float:
            copy->setFloat(entry.key, entry.floatValue);
            break;
        case Store::Kind::String:
            copy->setString(entry.key, entry.stringValue);
            break;
        }
    }
    return copy;
}

// `stop` works on the engine `start` was given, so that engine must still exist here unless `stop`
// has already run.
ReplayPlayer::~ReplayPlayer() {
    stop();
}

bool ReplayPlayer::start(Engine& engine, std::string& error, bool takeTap) {
    if (engine_) {
        error = "the replay is already playing";
        return false;
    }
    auto copy = storeOfReplay(replay_);
    engine_ = &engine;
    previousTap_ = engine.frameTap();
    keptStore_ = engine.swapStore(std::move(copy));
    keptServices_ = engine.sharedService<GameServices>();
    if (keptServices_) {
        engine.setService<GameServices>(std::make_shared<SilentGameServices>(keptServices_));
    }
    if (takeTap) {
        engine.setFrameTap(this);
    }
    if (replayModeHooks().apply) {
        replayModeHooks().apply(replay_.mode);
    }
    left_ = false;
    next_ = 0;
    // Seeded before the load because the recorder also seeds as the scene starts loading: dice
    // thrown while the scene is built must come out the same.
    engine.random().setSeed(replay_.seed);
    engine.restoreClock(replay_.elapsed, replay_.frameCount, replay_.physicsCarry);
    // Nothing the player pressed before the replay belongs to its first frame.
    engine.input().queuedEvents().clear();
    // Lets `sceneLoading` tell this load from one the fight asks for, which would end the replay.
    loading_ = true;
    const bool loaded = engine.loadSceneNow(replay_.scene, &error);
    loading_ = false;
    if (!loaded) {
        stop();
        return false;
    }
    logInfo("replay: " + replay_.scene + ", " + std::to_string(replay_.frames.size()) + " frames");
    return true;
}

void ReplayPlayer::stop() {
    if (!engine_) {
        return;
    }
    Engine& engine = *engine_;
    // Cleared first, so a second call, such as the destructor's after an explicit `stop`, returns
    // early and swaps nothing twice.
    engine_ = nullptr;
    if (engine.frameTap() == this) {
        engine.setFrameTap(previousTap_);
    }
    // The replay's copy comes back from the swap and is dropped here.
    engine.swapStore(std::move(keptStore_));
    if (keptServices_) {
        engine.setService<GameServices>(std::move(keptServices_));
    }
    keptServices_.reset();
}

void ReplayPlayer::sceneLoading(Engine&, const std::string&) {
    if (!loading_) {
        left_ = true; // the fight moved on (its end panel's way out): the replay is over
    }
}

void ReplayPlayer::frameBegins(Engine& engine, float& frameTime) {
    // The hands watching play no part in the fight; what the game queued itself (the keys'
    // pretend fingers on the on-screen controls) stays, ahead of what came from outside, as
    // it was when the fight was played.
    std::vector<InputEvent>& queued = engine.input().queuedEvents();
    queued.erase(std::remove_if(queued.begin(), queued.end(),
                                [](const InputEvent& e) { return !e.synthetic; }),
                 queued.end());
    // Past the end the frame keeps its own length and gets no outside input, since that was
    // removed above.
    if (finished()) {
        return;
    }
    // The index moves on as the frame begins, so with 3 recorded frames `next_` is 3 during the
    // third and `finished` is already true at its end, when `ReplayDesk::frameEnds` checks it.
    const ReplayFrame& frame = replay_.frames[next_++];
    frameTime = frame.frameTime;
    engine.input().setPadHorizontal(frame.padHorizontal);
    queued.insert(queued.end(), frame.events.begin(), frame.events.end());
}

} // namespace engine
