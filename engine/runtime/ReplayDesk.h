// Where the replays of a run meet: it records the fights (the engine's one frame tap), keeps
// the last one for "Watch again", and plays a replay with the watcher's controls. A fight
// watched again from its end panel plays from its start and hands the scene back to the
// player where they were, at the end panel, as it stood: every frame up to the press ran
// again on the same input. A replay opened from elsewhere (a kept one, a file, a link) holds
// its last picture at the end until the watcher goes back.
#pragma once

#include "engine/render/FrontOverlay.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Replay.h"
#include "engine/runtime/ReplayBar.h"
#include "engine/runtime/ReplayPlayer.h"
#include "engine/runtime/ReplayRecorder.h"
#include "engine/runtime/ReplayShelf.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ReplayDesk : public FrameTap, public FrontOverlay {
  public:
    /// Keeps each finished recording (the shelf of the last few); may be empty.
    using Keep = std::function<void(const Replay&)>;

    /// Records the fights of `scenes` (none: nothing is recorded) made by `rules`.
    ReplayDesk(std::vector<std::string> scenes, std::string rules, Keep keep);
    ~ReplayDesk() override;

    /// Makes a desk the engine's frame tap and a service its scenes find.
    static std::shared_ptr<ReplayDesk> install(Engine& engine, std::vector<std::string> scenes,
                                               std::string rules, Keep keep);
    /// Takes it out again (before the engine goes).
    void uninstall(Engine& engine);

    // --- What the game asks ---------------------------------------------------------------
    /// Whether the scene shown can be watched again: a fight being recorded, the one just
    /// watched again, or (watched) the replay itself, whose end panel looks as it did.
    bool canWatchAgain() const;
    /// Plays the fight under way again from its start, from the end of this frame.
    void watchAgain();
    /// Plays `replay` from the end of this frame; its "back" loads `backScene`.
    void watch(Replay replay, std::string backScene);
    /// As `watch`, at once (outside a frame: the command line); false with a reason.
    bool watchNow(Engine& engine, Replay replay, std::string backScene, std::string& error);
    bool watching() const { return player_ != nullptr; }
    /// A replay from elsewhere has played its last frame and holds it.
    bool atEnd() const { return player_ && player_->finished(); }
    const std::optional<Replay>& last() const { return last_; }
    const std::string& rules() const { return rules_; }
    /// The replays recorded are handed on to `keep`.
    void setKeep(Keep keep) { keep_ = std::move(keep); }
    /// Keeps a replay that came from elsewhere (a link) as the newest of the last few.
    void keep(const Replay& replay) const {
        if (keep_) {
            keep_(replay);
        }
    }
    /// The last few replays and the saved ones, or null where the run keeps none.
    void setShelf(std::shared_ptr<ReplayShelf> shelf) { shelf_ = std::move(shelf); }
    ReplayShelf* shelf() const { return shelf_.get(); }
    /// Told after a replay file was written (the browser copies the data folder then).
    void setFilesWritten(std::function<void()> written) { filesWritten_ = std::move(written); }
    /// Saves a replay under a name in the shelf's saved folder: the file, or empty with a
    /// reason.
    std::filesystem::path save(const Replay& replay, const std::string& name, std::string& error);
    /// Hands a replay's bytes to the platform to share (the browser makes a link of them);
    /// false with a reason. `message` says what became of it, for the player.
    using Share = std::function<bool(const std::string& bytes, std::string& message)>;
    void setShare(Share share) { share_ = std::move(share); }
    bool canShare() const { return static_cast<bool>(share_); }
    bool share(const Replay& replay, std::string& message);
    /// Tells the run that a replay file was written outside a recording.
    void filesWritten() const {
        if (filesWritten_) {
            filesWritten_();
        }
    }

    // --- The watcher's controls -----------------------------------------------------------
    void togglePause();
    void toggleSpeed();
    void back();
    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    const ReplayBar& bar() const { return bar_; }

    // --- The engine's side ----------------------------------------------------------------
    void sceneLoading(Engine& engine, const std::string& scene) override;
    void frameBegins(Engine& engine, float& frameTime) override;
    void frameEnds(Engine& engine) override;
    int framesToRun(Engine& engine) override;
    void draw(EngineContext& engine, Painter& painter, const Screen& screen) override;

  private:
    bool startWatching(Engine& engine, Replay replay, std::string& error);
    void stopWatching(Engine& engine);
    /// Whether the files of a replay's scene are all present (where files are fetched while
    /// the game runs); asks for them the first time.
    bool filesReady(Engine& engine, const Replay& replay);
    /// The frames to run while skipping to the end, as many as fit in a frame's time.
    int skipFrames();
    /// Counts a skipped frame; at a chunk's end, sizes the next one by how long it took.
    void timeSkipChunk();

    ReplayRecorder recorder_;
    std::string rules_;
    Keep keep_;
    std::shared_ptr<ReplayShelf> shelf_;
    std::function<void()> filesWritten_;
    Share share_;
    std::optional<Replay> last_;
    std::unique_ptr<ReplayPlayer> player_;
    ReplayBar bar_;

    // A request of this frame, carried out at its end.
    bool watchAgainAsked_ = false;
    std::optional<Replay> asked_;
    std::string askedBack_;
    std::optional<std::vector<std::filesystem::path>> askedFiles_;

    /// Watching the fight under way again: its end hands the scene back to the player.
    bool live_ = false;
    /// The scene just shown is the fight watched again, back with the player.
    bool liveBack_ = false;
    std::string backScene_;
    bool paused_ = false;
    int speed_ = 1;
    bool skipping_ = false;
    bool leaving_ = false;
    bool skipMuted_ = false;
    bool mutedBefore_ = false;
    int skipChunk_ = 30;
    int chunkLeft_ = 0;
    std::chrono::steady_clock::time_point chunkStarted_;
};

} // namespace engine
