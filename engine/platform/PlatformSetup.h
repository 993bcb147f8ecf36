// The platform backends: the window, drawing, the audio device and the services (vibration,
// addresses, video, game service), or their headless stand-ins.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Engine;
struct EngineConfig;

/// The running platform: pumps events into the engine and paces frames.
class Platform {
  public:
    virtual ~Platform() = default;
    /// Runs frames until the game quits (or `frames` frames when not negative).
    virtual void run(Engine& engine, long frames) = 0;
    /// Whether the frames go on after run() has left its caller: a browser's run() hands them
    /// to the page and unwinds the stack to give the page back its event loop. The engine and
    /// the platform must then outlive their owner's scope, so the owner lets go of both.
    virtual bool framesOutliveRun() const { return false; }
};

/// What this build's platform asks of the engine before the engine is made: the browser
/// copies the store's folder to IndexedDB after every commit, so it wants each commit in the
/// store's file alone.
void preparePlatformConfig(EngineConfig& config);

/// Installs the engine's frame systems and the platform services for this run: headless
/// stand-ins that record what was asked, or the real window and devices. Null with `error`
/// set when the platform cannot start. `firstScene`, the scene to be loaded first if known:
/// on the desktop its pictures are decoded on a second thread while the window opens, which
/// mostly waits on the display server.
std::unique_ptr<Platform> createPlatform(Engine& engine, std::string& error,
                                         const std::string& firstScene = "");

} // namespace engine
