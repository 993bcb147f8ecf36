// The engine: wires the modules together. On top of what every module sees (the context: the
// world, time, random, assets, frame systems and services) it owns input and the store, loads
// scenes and runs one frame at a time in a fixed order.
#pragma once

#include "engine/core/EngineContext.h"
#include "engine/input/Input.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Store;
class Engine;

/// Sees each frame's input before the engine applies it, and each scene load before its data
/// is read: where a replay is recorded, or played in place of the player's hands.
class FrameTap {
  public:
    virtual ~FrameTap() = default;
    virtual void sceneLoading(Engine& /*engine*/, const std::string& /*scene*/) {}
    /// `frameTime` is set and the queued input not yet applied; either may be replaced.
    virtual void frameBegins(Engine& engine, float& frameTime) = 0;
    /// The frame's steps have run; a scene it asked for is not yet loaded.
    virtual void frameEnds(Engine& /*engine*/) {}
    /// Asked before each of the platform's frames: how many game frames it runs (a replay
    /// watched at double speed runs two, a paused one none: the last picture is drawn
    /// again and nothing in the world moves, not even the clock).
    virtual int framesToRun(Engine& /*engine*/) { return 1; }
};

class Engine : public EngineContext {
  public:
    explicit Engine(EngineConfig config);
    /// An engine with an existing store (tests share one between engines; a start in steps
    /// opens it in a step of its own).
    Engine(EngineConfig config, std::unique_ptr<Store> store);
    /// The store an engine made from `config` opens: its file with the journal the platform
    /// asked for, or one in memory when `config` names no file.
    static std::unique_ptr<Store> openStore(const EngineConfig& config);
    ~Engine() override;

    /// The files (relative to the asset folder) a scene needs before it can load, found from
    /// its data and the stored choices as they are when the load comes due.
    using ScenePlanner = std::function<std::vector<std::filesystem::path>(const std::string&)>;
    /// Consulted only when an `AssetFetcher` service is set: a requested load then waits until
    /// the planned files are present, and an installed scene's next scenes are fetched ahead.
    /// `sceneFiles` (engine/runtime/SceneFiles.h) unless set; an empty planner plans nothing.
    void setScenePlanner(ScenePlanner planner) { planner_ = std::move(planner); }

    Input& input() { return input_; }
    Store& store() { return *store_; }

    /// Loads a scene at once (start-up and tools). False, with one logged error, if the
    /// scene is unknown or its data is bad; the current scene then stays.
    bool loadSceneNow(const std::string& name, std::string* error = nullptr);
    /// Loads the first scene at start-up: as `loadSceneNow`, except that where files are
    /// fetched and some of the scene's are missing, it asks for them, returns true and loads
    /// the scene at the end of the first frame that finds them all (frames before it run on
    /// an empty world).
    bool loadFirstScene(const std::string& name, std::string* error = nullptr);
    /// Loads a scene from text (tests), as if it were the file `label`.
    bool loadSceneText(const std::string& text, const std::string& label,
                       std::string* error = nullptr);

    /// Runs one frame. `realSeconds` is the wall time since the last frame; headless runs
    /// ignore it and use the fixed headless frame time.
    void runFrame(float realSeconds = 0.0f);
    /// Runs `count` frames with the headless frame time.
    void runFrames(int count);
    /// Runs none of the game frames still due in this call of `runFrame` (a replay watched
    /// fast ended in the middle of them: what follows is the player's, at its own pace).
    void stopFrameRun() { frameRunStopped_ = true; }
    /// Hands spare time until `deadline` to the systems (a window's loop between frames).
    void idle(std::chrono::steady_clock::time_point deadline);

    bool assetPresent(const std::filesystem::path& file) const override;

    /// One tap at a time; null for none. The engine does not own it.
    void setFrameTap(FrameTap* tap) { tap_ = tap; }
    FrameTap* frameTap() const { return tap_; }
    /// The part of a physics step that the frames so far have not yet run.
    float physicsCarry() const { return physicsAccumulator_; }
    /// Sets the clock as it stood at an earlier moment (a replay's start).
    void restoreClock(double elapsed, std::uint64_t frameCount, float physicsCarry);
    /// Puts another store in place of this one and gives the old one back (a replay plays on
    /// a copy, so that nothing it does is kept).
    std::unique_ptr<Store> swapStore(std::unique_ptr<Store> store);

  private:
    void runOneFrame(float realSeconds, bool drawPictures);
    /// A frame that runs nothing: the picture as it stands is drawn again.
    void drawHeldFrame();
    bool installScene(struct BuiltScene& built, const std::string& name);
    /// Loads `name` now, or, when some of its files are still to be fetched, asks for them and
    /// holds the load (replacing any load held before). False only for a load that failed.
    bool beginSceneLoad(const std::string& name, std::string* error);
    /// Brings the held load's progress up to date; true once every file is present.
    bool updateSceneWait();
    void endSceneWait();
    /// Asks, with low urgency, for the files of the likeliest scene `scene` leads to.
    void fetchNextScenes(const std::string& scene);

    Input input_;
    FrameTap* tap_ = nullptr;
    bool frameRunStopped_ = false;
    std::unique_ptr<Store> store_;
    float physicsAccumulator_ = 0.0f;
    ScenePlanner planner_;
    /// The held load's files that were missing when the wait began, and those still missing.
    std::vector<std::filesystem::path> waitFiles_;
    std::vector<std::filesystem::path> waitMissing_;
};

/// Registers the engine's own component types (sprites, bodies, UI, …) once per process.
void registerEngineComponents();

} // namespace engine
