#include "engine/platform/sdl/DesktopPlatform.h"

#include "engine/platform/sdl/FfmpegVideoPlayer.h"
#include "engine/platform/sdl/SdlWindowPlatform.h"
#include "engine/runtime/Engine.h"

#include <cstdlib>

namespace engine {
namespace {

/// SDL opens X's input method at start, and libX11 then parses the locale's compose table
/// (half a megabyte of text for en_US.UTF-8, several milliseconds of the start) so that typed
/// text can combine accents. The game takes no typed text: keys reach it as key presses,
/// which the table does not touch. An empty table is named unless the player chose one.
void skipComposeTable() {
    setenv("XCOMPOSEFILE", "/dev/null", 0);
}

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
    skipComposeTable();
    auto platform = std::make_unique<DesktopPlatform>(engine);
    if (!platform->open(error)) {
        return nullptr;
    }
    return platform;
}

} // namespace engine
