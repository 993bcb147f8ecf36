#include "engine/platform/PlatformSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/Modules.h"
#include "engine/platform/sdl/SdlWindowPlatform.h"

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

std::unique_ptr<Platform> createPlatform(Engine& engine, std::string& error) {
    installEngineSystems(engine);
    if (!engine.headless()) {
        return createSdlWindowPlatform(engine, error);
    }
    return std::make_unique<HeadlessPlatform>();
}

} // namespace engine
