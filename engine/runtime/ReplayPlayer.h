// Plays a replay: loads its scene as the fight began (the same seed, clock and stored values)
// and gives each frame the recorded input in place of the player's hands. Watching is only
// looking: the fight runs on a copy of the stored values, thrown away at the end, and the game
// service hears of no score or achievement.
#pragma once

#include "engine/runtime/Engine.h"
#include "engine/runtime/Replay.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class GameServices;
class Store;

/// A store in memory holding the replay's stored values: what its fight reads.
std::unique_ptr<Store> storeOfReplay(const Replay& replay);

class ReplayPlayer : public FrameTap {
  public:
    explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}
    ~ReplayPlayer() override;

    /// Takes the engine's tap (unless `takeTap` is false: a tap of the caller's hands it the
    /// frames), store and game service and loads the replay's scene; false with a reason
    /// (then nothing is taken).
    bool start(Engine& engine, std::string& error, bool takeTap = true);
    /// Gives back what `start` took. The scene shown stays until the caller loads another.
    void stop();

    void sceneLoading(Engine& engine, const std::string& scene) override;
    void frameBegins(Engine& engine, float& frameTime) override;

    /// Every recorded frame has run, or the fight left its scene.
    bool finished() const { return next_ >= replay_.frames.size() || left_; }
    std::size_t framesPlayed() const { return next_; }
    const Replay& replay() const { return replay_; }

  private:
    Replay replay_;
    std::size_t next_ = 0;
    bool loading_ = false;
    bool left_ = false;
    Engine* engine_ = nullptr;
    FrameTap* previousTap_ = nullptr;
    std::unique_ptr<Store> keptStore_;
    std::shared_ptr<GameServices> keptServices_;
};

} // namespace engine
