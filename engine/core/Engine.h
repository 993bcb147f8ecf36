// The engine: owns the world, time, the random generator, input, the store, the asset library,
// the frame systems and the platform services, and runs one frame at a time in a fixed order.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Assets;
class Store;

struct EngineConfig {
    /// Folder with scenes, templates, art and sound.
    std::filesystem::path assetDir;
    /// The store's file; empty keeps the store in memory (tests).
    std::filesystem::path storeFile;
    /// No window, no audio device, fixed frame time.
    bool headless = true;
    std::uint64_t seed = 1;
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    /// An engine with an existing store (tests share one between engines).
    Engine(EngineConfig config, std::unique_ptr<Store> store);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return *world_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Store& store() { return *store_; }
    Assets& assets() { return *assets_; }
    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    /// Adds a frame system; systems run in the order they were added.
    EngineSystem& addSystem(std::unique_ptr<EngineSystem> system);
    template <class S> S* system() const {
        for (const auto& s : systems_) {
            if (auto* typed = dynamic_cast<S*>(s.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    /// Platform services (vibration, addresses, video, game service, …), one per interface.
    template <class S> void setService(std::shared_ptr<S> service) {
        services_[std::type_index(typeid(S))] = std::move(service);
    }
    template <class S> S* service() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    /// Requests a scene load; it takes effect at the end of the frame, so writes made after
    /// the request in the same handler reach the next scene.
    void loadScene(const std::string& name);
    /// Loads a scene at once (start-up and tools). False, with one logged error, if the
    /// scene is unknown or its data is bad; the current scene then stays.
    bool loadSceneNow(const std::string& name, std::string* error = nullptr);
    /// Loads a scene from text (tests), as if it were the file `label`.
    bool loadSceneText(const std::string& text, const std::string& label,
                       std::string* error = nullptr);
    const std::string& activeSceneName() const { return activeScene_; }

    /// Runs one frame. `realSeconds` is the wall time since the last frame; headless runs
    /// ignore it and use the fixed headless frame time.
    void runFrame(float realSeconds = 0.0f);
    /// Runs `count` frames with the headless frame time.
    void runFrames(int count);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    void init();
    bool installScene(struct BuiltScene& built, const std::string& name);

    EngineConfig config_;
    Time time_;
    Random random_;
    Input input_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::type_index, std::shared_ptr<void>> services_;
    std::string activeScene_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    float physicsAccumulator_ = 0.0f;
    bool quitRequested_ = false;
};

/// Registers the engine's own component types (sprites, bodies, UI, …) once per process.
void registerEngineComponents();

} // namespace engine
