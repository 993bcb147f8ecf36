// The engine: wires the modules together. On top of what every module sees (the context: the
// world, time, random, assets, frame systems and services) it owns input and the store, loads
// scenes and runs one frame at a time in a fixed order.
#pragma once

#include "engine/core/EngineContext.h"
#include "engine/input/Input.h"

#include <memory>
#include <string>

namespace engine {

class Store;

class Engine : public EngineContext {
  public:
    explicit Engine(EngineConfig config);
    /// An engine with an existing store (tests share one between engines).
    Engine(EngineConfig config, std::unique_ptr<Store> store);
    ~Engine();

    Input& input() { return input_; }
    Store& store() { return *store_; }

    /// Loads a scene at once (start-up and tools). False, with one logged error, if the
    /// scene is unknown or its data is bad; the current scene then stays.
    bool loadSceneNow(const std::string& name, std::string* error = nullptr);
    /// Loads a scene from text (tests), as if it were the file `label`.
    bool loadSceneText(const std::string& text, const std::string& label,
                       std::string* error = nullptr);

    /// Runs one frame. `realSeconds` is the wall time since the last frame; headless runs
    /// ignore it and use the fixed headless frame time.
    void runFrame(float realSeconds = 0.0f);
    /// Runs `count` frames with the headless frame time.
    void runFrames(int count);
    /// Hands spare time until `deadline` to the systems (a window's loop between frames).
    void idle(std::chrono::steady_clock::time_point deadline);

  private:
    bool installScene(struct BuiltScene& built, const std::string& name);

    Input input_;
    std::unique_ptr<Store> store_;
    float physicsAccumulator_ = 0.0f;
};

/// Registers the engine's own component types (sprites, bodies, UI, …) once per process.
void registerEngineComponents();

} // namespace engine
