// The platform backends: the window, drawing, the audio device and the services (vibration,
// addresses, video, game service), or their headless stand-ins.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    /// The services that need the open window (the sound device, the game service, the
    /// browser's fetcher): the second half of opening the platform (see openPlatform).
    virtual void openServices() {}
};

/// One step of a start run in steps: false ends the start there (it has said why).
using StartStep = std::function<bool()>;

/// Runs a start's steps in order, each once the one before it has returned true. A browser
/// runs each in a task of its own: the page draws and takes input between them, where the whole
/// start in one task would hold it for a quarter of a second (a second on a slow phone).
/// Elsewhere they run at once, one after the other, and this returns after the last.
void runInSteps(std::vector<StartStep> steps);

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

/// The same in two halves, for a start in steps: this opens the frame systems and the window
/// with its renderer, and the platform's openServices() does the rest. On the desktop this
/// half opens the services too, while the first scene's pictures are still being decoded
/// beside them, and openServices() finds nothing left to do.
std::unique_ptr<Platform> openPlatform(Engine& engine, std::string& error,
                                       const std::string& firstScene = "");

} // namespace engine
