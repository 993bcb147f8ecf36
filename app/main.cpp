// ballotbrawl: the game's executable. Starts the engine on the built assets and the player's
// store, loads the start scene and runs it in a window, or headless for tests and automation.
#include "AssetFolder.h"
#include "CommandLine.h"
#include "PrefsCommand.h"
#include "ReplaySetup.h"
#include "engine/core/Assets.h"
#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/ScreenLocator.h"
#include "engine/platform/PlatformSetup.h"
#include "engine/runtime/Dump.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ReplayShelf.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/services/ReplayLinks.h"
#include "engine/storage/Store.h"
#include "game/GameComponents.h"
#include "game/fight/AutoplayBot.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

/// The scene the game opens on, from the asset folder's start-up file.
std::string startScene(const std::filesystem::path& assets) {
    std::string text;
    std::string error;
    if (!engine::readWholeFileNamed(assets / "data" / "startup.json", engine::file_limits::kData,
                                    text, error)) {
        engine::logError(error);
        return {};
    }
    nlohmann::json data;
    std::string where, what;
    engine::parseDataJson(text, data, where, what);
    if (data.is_object() && data.contains("firstScene") && data["firstScene"].is_string()) {
        return data["firstScene"].get<std::string>();
    }
    engine::logError("assets/data/startup.json names no first scene");
    return {};
}

int finishRun(engine::Engine& game, const CommandLine& cmd) {
    int code = 0;
    std::string error;
    if (!cmd.dump.empty() && !engine::writeDump(game, cmd.dump, error)) {
        std::cerr << error << '\n';
        code = 1;
    }
    if (!cmd.screenshot.empty()) {
        auto* shooter = game.service<engine::Screenshotter>();
        if (!shooter) {
            std::cerr << "this run draws nothing to take a screenshot of\n";
            code = 1;
        } else if (!shooter->screenshot(cmd.screenshot, error)) {
            std::cerr << error << '\n';
            code = 1;
        }
    }
    return code;
}

/// Plays a replay file in place of the game: headless to its last frame, in a window until
/// the window is closed (the fight's end stays shown).
int watchReplay(engine::Engine& game, engine::Platform& platform, const CommandLine& cmd) {
    engine::Replay replay;
    std::string error;
    if (!engine::readReplayFile(cmd.replay, BB_VERSION, replay, error)) {
        std::cerr << "cannot play the replay: " << error << '\n';
        return 1;
    }
    const ReplaySettings settings = readReplaySettings(game.assets().root());
    auto desk =
        installReplayDesk(game, settings, engine::defaultDataDir(cmd.dataDir), BB_VERSION, false);
    if (!desk->watchNow(game, std::move(replay), settings.backScene, error)) {
        std::cerr << "cannot play the replay: " << error << '\n';
        desk->uninstall(game);
        return 1;
    }
    if (cmd.headless) {
        const long most = cmd.frames ? *cmd.frames : -1;
        for (long n = 0; !desk->atEnd() && !game.quitRequested() && n != most; ++n) {
            game.runFrame();
        }
    } else {
        platform.run(game, cmd.frames ? *cmd.frames : -1);
    }
    // The dump shows the watched fight as it ended, before the player's own store is back.
    const int code = finishRun(game, cmd);
    desk->uninstall(game);
    return code;
}

int runGame(const CommandLine& cmd, const char* argv0) {
    const AssetSearch assets =
        findAssetFolder(cmd.assetDir, std::getenv("BALLOTBRAWL_ASSETS"), executablePath(argv0));
    if (assets.found.empty()) {
        std::cerr << missingAssetsMessage(assets) << '\n';
        return 1;
    }
    engine::EngineConfig config;
    config.assetDir = assets.found;
    config.storeFile = engine::defaultDataDir(cmd.dataDir) / engine::kStoreFileName;
    config.headless = cmd.headless;
    engine::preparePlatformConfig(config);
    const auto wallSeed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    config.seed = cmd.seed.value_or(cmd.headless ? 1 : wallSeed);

    // On the heap, so that a browser's frames can keep them once this function is left.
    auto engineOwner = std::make_unique<engine::Engine>(config);
    engine::Engine& game = *engineOwner;
    game::registerGameComponents();
    // The bot plays the player's side of every fight scene and starts the next fight from the
    // end panel, so the demo keeps going.
    game::AutoplayBot::enabled = cmd.autoplay;
    game::AutoplayBot::keepPlaying = cmd.autoplay;
    std::string error;
    const std::string scene = cmd.scene.empty() ? startScene(config.assetDir) : cmd.scene;
    auto platform = engine::createPlatform(game, error, cmd.replay.empty() ? scene : "");
    if (!platform) {
        std::cerr << error << '\n';
        return 1;
    }
    const bool browser = platform->framesOutliveRun();
    if (!cmd.replay.empty() && !browser) {
        return watchReplay(game, *platform, cmd);
    }
    // Every fight the player plays is recorded. The bot's are not: it rolls the engine's dice
    // for its own choices, and a replay, which has no bot, would deal the computer other dice.
    std::shared_ptr<engine::ReplayDesk> desk;
    const ReplaySettings replays = readReplaySettings(config.assetDir);
    if (!cmd.autoplay) {
        desk =
            installReplayDesk(game, replays, engine::defaultDataDir(cmd.dataDir), BB_VERSION, true);
        if (auto* links = game.service<engine::ReplayLinks>()) {
            desk->setShare([links](const std::string& bytes, std::string& message) {
                return links->share(bytes, message);
            });
            desk->setFilesWritten([links] { links->filesWritten(); });
        }
    }
    // The browser opened with a replay's link keeps it and plays it (once its fight's files
    // are in), then goes on to the menu; one it cannot play is refused with the reason on the
    // screen, and the game starts as always.
    bool watchingLink = false;
    if (!cmd.replay.empty() && desk) {
        engine::Replay replay;
        if (engine::readReplayFile(cmd.replay, BB_VERSION, replay, error)) {
            // Kept among the visitor's own, to watch again or share on from the replays screen.
            desk->keep(replay);
            desk->watch(std::move(replay), replays.backScene);
            watchingLink = true;
        } else if (auto* links = game.service<engine::ReplayLinks>()) {
            engine::logWarning("replay link refused: " + error);
            // The file is the page's own; the player needs the reason alone.
            const std::string prefix = cmd.replay + ": ";
            links->tell("This replay cannot be played: " +
                        (error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error));
        }
        error.clear();
    }
    // Where the platform fetches files while the game runs, a start scene whose files have
    // not arrived loads in the first frame that finds them. A link's replay needs none: the
    // frames before its fight loads run on an empty world.
    if (!watchingLink && (scene.empty() || !game.loadFirstScene(scene, &error))) {
        std::cerr << "cannot start: " << (error.empty() ? "no start scene" : error) << '\n';
        return 1;
    }

    if (!cmd.screenshot.empty()) {
        // The picture at the end of the run is the last frame drawn, even when that frame's
        // end loaded another scene.
        if (auto* shooter = game.service<engine::Screenshotter>()) {
            shooter->keepLastFrame();
        }
    }
    if (!cmd.script.empty()) {
        engine::ScriptRunner runner(game);
        if (!runner.runFile(cmd.script, error)) {
            std::cerr << error << '\n';
            finishRun(game, cmd);
            return 1;
        }
    }
    if (cmd.headless) {
        if (cmd.frames) {
            game.runFrames(static_cast<int>(*cmd.frames));
        } else if (cmd.script.empty()) {
            while (!game.quitRequested()) {
                game.runFrame();
            }
        }
    } else if (platform->framesOutliveRun()) {
        // The stack is unwound past this function (destructors run on the way) while the page
        // goes on calling the frames: the engine and the platform live as long as the page.
        engineOwner.release();
        platform.release()->run(game, cmd.frames ? *cmd.frames : -1);
    } else {
        platform->run(game, cmd.frames ? *cmd.frames : -1);
    }
    const int code = finishRun(game, cmd);
    if (desk) {
        desk->uninstall(game);
    }
    return code;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cmd;
    std::string error;
    if (!parseCommandLine(argc, argv, cmd, error)) {
        std::cerr << error << "\n\n" << usageText();
        return 2;
    }
    if (cmd.help) {
        std::cout << usageText();
        return 0;
    }
    if (cmd.version) {
        std::cout << "ballotbrawl " << BB_VERSION << '\n';
        return 0;
    }
    if (cmd.isPrefs) {
        auto store =
            engine::Store::open(engine::defaultDataDir(cmd.dataDir) / engine::kStoreFileName);
        return runPrefsCommand(*store, cmd.prefs, std::cin, std::cout, std::cerr);
    }
    return runGame(cmd, argv[0]);
}
