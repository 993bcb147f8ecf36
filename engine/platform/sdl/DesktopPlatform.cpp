#include "engine/platform/sdl/DesktopPlatform.h"

#include "engine/platform/sdl/FfmpegVideoPlayer.h"
#include "engine/platform/sdl/SdlWindowPlatform.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

class DesktopPlatform : public SdlWindowPlatform {
  public:
    using SdlWindowPlatform::SdlWindowPlatform;

  protected:
    void installServices() override {
        SdlWindowPlatform::installServices();
        Engine& game = engine();
        auto video = std::make_shared<FfmpegVideoPlayer>(game, renderer());
        video->setSoundOutput([&game] { return deviceMixer(game); });
        game.setService<VideoPlayer>(video);
    }
};

} // namespace

std::unique_ptr<Platform> createSdlWindowPlatform(Engine& engine, std::string& error) {
    auto platform = std::make_unique<DesktopPlatform>(engine);
    if (!platform->open(error)) {
        return nullptr;
    }
    return platform;
}

} // namespace engine
