#include "FuzzTarget.h"
#include "engine/runtime/Modules.h"
#include "game/GameComponents.h"
#include "game/shell/BindingDefaults.h"

#include <cstdlib>
#include <unistd.h>

namespace fuzzing {

engine::Engine& engineOnBuiltAssets() {
    static std::unique_ptr<engine::Engine> game;
    // An input may quit the game (the menu's exit button, a script's quit): the next one gets
    // a fresh engine, since a quitting engine runs nothing more.
    if (!game || game->quitRequested()) {
        quietLog();
        game.reset();
        engine::EngineConfig config;
        const char* assets = std::getenv("BB_FUZZ_ASSETS");
        config.assetDir = assets && *assets ? assets : BB_FUZZ_ASSET_DIR;
        config.headless = true;
        config.seed = 1;
        // As the game does when it starts.
        std::string error;
        game::BindingDefaults::install(config.assetDir, error);
        game = std::make_unique<engine::Engine>(config);
        game::registerGameComponents();
        engine::installEngineSystems(*game);
    }
    return *game;
}

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bbfuzz-XXXXXX").string();
        std::filesystem::path made = mkdtemp(pattern.data());
        static const std::filesystem::path removeAtExit = made;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return made;
    }();
    return folder;
}

} // namespace fuzzing
