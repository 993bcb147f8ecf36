#include "engine/platform/PlatformSetup.h"

#include "engine/platform/StopSignals.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Modules.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPlatform.h"
#else
#include "engine/platform/sdl/DesktopPlatform.h"
#endif

namespace engine {
namespace {

/// Headless: frames run as fast as the machine allows, with the fixed frame time.
class HeadlessPlatform : public Platform {
  public:
    void run(Engine& engine, long frames) override {
        for (long i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
            engine.runFrame();
        }
    }
};

} // namespace

void preparePlatformConfig(EngineConfig& config) {
#ifdef __EMSCRIPTEN__
    config.storeInOneFile = true;
#else
    (void)config;
#endif
}

std::unique_ptr<Platform> createPlatform(Engine& engine, std::string& error) {
    installEngineSystems(engine);
    // Before the window: SDL then leaves these signals to us.
    installStopSignals();
    engine.addSystem(makeStopSignalWatch());
    if (!engine.headless()) {
#ifdef __EMSCRIPTEN__
        return createWebPlatform(engine, error);
#else
        return createSdlWindowPlatform(engine, error);
#endif
    }
    return std::make_unique<HeadlessPlatform>();
}

} // namespace engine
