// What every engine module sees of the running engine: the world, time, the random generator,
// the asset library, the frame systems and the platform services. The `Engine` at the top of
// the engine's layers derives from it and adds what only it wires together (input, the store,
// scene loading and the frame order), so modules below it never need to know those.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Assets;
class Engine;

/// A scene load held until the scene's files have arrived, in a build that fetches its files
/// while it runs (see engine/services/AssetFetcher.h); the running scene goes on meanwhile.
struct SceneWait {
    /// The scene waited for; empty while no load waits.
    std::string scene;
    /// How much of the files that were missing when the wait began has arrived, 0..1.
    float fraction = 0.0f;
    /// A fetch of one of them failed. The wait goes on: the platform offers to try again.
    bool failed = false;
    /// A progress bar of the running scene showed the wait in this frame, so the platform
    /// need not show one of its own.
    bool shownInGame = false;
    /// The same of the frame before: a notice that shows only where no other bar does reads it.
    bool shownLastFrame = false;

    bool waiting() const { return !scene.empty(); }
};

struct EngineConfig {
    /// Folder with scenes, templates, art and sound.
    std::filesystem::path assetDir;
    /// The store's file; empty keeps the store in memory (tests).
    std::filesystem::path storeFile;
    /// Commits go into the store's file alone, with no write-ahead log beside it: for a
    /// platform that copies the file to lasting storage after each commit (the browser).
    bool storeInOneFile = false;
    /// No window, no audio device, fixed frame time.
    bool headless = true;
    std::uint64_t seed = 1;
};

class EngineContext {
  public:
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    World& world() { return *world_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Assets& assets() { return *assets_; }
    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    /// The whole engine. Only game code, which sits above every engine module, uses it; a
    /// module reaching for it would reach upwards, so modules see it only as a name.
    Engine& engine() const { return engine_; }

    /// Adds a frame system; systems run in the order they were added.
    EngineSystem& addSystem(std::unique_ptr<EngineSystem> system);
    template <class S> S* system() const {
        // Systems are only ever added, so the first one of a kind, once found, stays the first.
        const std::size_t slot = interfaceSlot<S>();
        if (slot < systemsBySlot_.size() && systemsBySlot_[slot]) {
            return static_cast<S*>(systemsBySlot_[slot]);
        }
        for (const auto& s : systems_) {
            if (auto* typed = dynamic_cast<S*>(s.get())) {
                if (systemsBySlot_.size() <= slot) {
                    systemsBySlot_.resize(slot + 1);
                }
                systemsBySlot_[slot] = typed;
                return typed;
            }
        }
        return nullptr;
    }

    /// Platform services (vibration, addresses, video, game service, …), one per interface.
    template <class S> void setService(std::shared_ptr<S> service) {
        const std::size_t slot = interfaceSlot<S>();
        if (services_.size() <= slot) {
            services_.resize(slot + 1);
        }
        services_[slot] = std::move(service);
    }
    template <class S> S* service() const {
        const std::size_t slot = interfaceSlot<S>();
        return slot < services_.size() ? static_cast<S*>(services_[slot].get()) : nullptr;
    }
    /// The same, shared (to put it back after standing in for it).
    template <class S> std::shared_ptr<S> sharedService() const {
        const std::size_t slot = interfaceSlot<S>();
        return slot < services_.size() ? std::static_pointer_cast<S>(services_[slot]) : nullptr;
    }

    /// Requests a scene load; it takes effect at the end of the frame, so writes made after
    /// the request in the same handler reach the next scene.
    void loadScene(const std::string& name) {
        pendingScene_ = name;
        hasPendingScene_ = true;
    }
    const std::string& activeSceneName() const { return activeScene_; }
    /// Whether a scene load is waiting for the end of this frame.
    bool sceneLoadPending() const { return hasPendingScene_; }
    /// The load held until its scene's files arrive, if one is.
    const SceneWait& sceneWait() const { return sceneWait_; }
    /// A progress bar says it showed the wait in this frame (cleared as each frame begins).
    void markSceneWaitShown() { sceneWait_.shownInGame = sceneWait_.waiting(); }
    /// Whether a file of the asset folder (relative to it, or a path inside it) can be read
    /// now. Always so, except in a build that fetches its files while it runs, where modules
    /// ask before they read a file no scene has waited for (decoding ahead).
    virtual bool assetPresent(const std::filesystem::path& file) const;

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  protected:
    EngineContext(EngineConfig config, Engine& engine);

    /// A small number for each system or service interface, given at its first use. Both are
    /// asked for every frame (the screen, the number format, the UI), and a map keyed by type
    /// compared the types' mangled names, a search of the systems cast each one.
    template <class S> static std::size_t interfaceSlot() {
        static const std::size_t slot = nextInterfaceSlot();
        return slot;
    }
    static std::size_t nextInterfaceSlot();
    virtual ~EngineContext();

    EngineConfig config_;
    Engine& engine_;
    Time time_;
    Random random_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    /// The first system of each interface asked for (`interfaceSlot`), once found.
    mutable std::vector<void*> systemsBySlot_;
    /// Services by their interface's slot (`interfaceSlot`).
    std::vector<std::shared_ptr<void>> services_;
    std::string activeScene_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    SceneWait sceneWait_;
    bool quitRequested_ = false;
};

} // namespace engine
