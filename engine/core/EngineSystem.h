// A module that takes part in the frame: physics, animation, audio, the UI's pointer routing,
// drawing. The engine calls the hooks at fixed points of the frame order (docs/architecture.md).
#pragma once

#include <chrono>

namespace engine {

class EngineContext;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;

    /// After input has been applied, before any start step (the UI routes pointers here).
    virtual void beginFrame(EngineContext&) {}
    /// One physics step of `dt` seconds, after the components' physics-step calls. Contacts
    /// found in the step are delivered here, after the physics engine has finished stepping.
    virtual void physicsStep(EngineContext&, float /*dt*/) {}
    /// After every frame step (audio players advance on game time here).
    virtual void afterUpdate(EngineContext&) {}
    /// Drawing, at frame end, after routines and before removals.
    virtual void draw(EngineContext&) {}
    /// A scene is about to be replaced; objects are still alive.
    virtual void sceneUnloading(EngineContext&) {}
    /// A new scene has been built and its creation steps have run.
    virtual void sceneLoaded(EngineContext&) {}
    /// Spare time between frames, up to `deadline`: work that can be done ahead (decoding
    /// the pictures of scenes that may come next). Only a window's loop has any; it must not
    /// change game state, so headless runs, which never idle, stay the same.
    virtual void idle(EngineContext&, std::chrono::steady_clock::time_point /*deadline*/) {}
};

} // namespace engine
