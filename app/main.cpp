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
#include "game/shell/BindingDefaults.h"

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

/// What the start's steps build, kept until the run ends or, in a browser, the page's frames
/// take the engine and the platform over.
struct GameStart {
    CommandLine cmd;
    std::string argv0;
    engine::EngineConfig config;
    std::string scene;
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Platform> platform;
    std::shared_ptr<engine::ReplayDesk> desk;
    int code = 0;
};

/// The step's failure: the run's exit code, and the start goes no further.
bool failStart(GameStart& start, const std::string& error) {
    std::cerr << error << '\n';
    start.code = 1;
    return false;
}

/// The asset folder and the player's store.
bool openStore(GameStart& start) {
    const CommandLine& cmd = start.cmd;
    const AssetSearch assets = findAssetFolder(cmd.assetDir, std::getenv("BALLOTBRAWL_ASSETS"),
                                               executablePath(start.argv0.c_str()));
    if (assets.found.empty()) {
        return failStart(start, missingAssetsMessage(assets));
    }
    // The default bindings are read once, before anything is shown: a damaged file stops the
    // start as a missing start scene does, rather than leaving actions without a key.
    if (std::string error; !game::BindingDefaults::install(assets.found, error)) {
        return failStart(start, "cannot start: " + error);
    }
    engine::EngineConfig& config = start.config;
    config.assetDir = assets.found;
    config.storeFile = engine::defaultDataDir(cmd.dataDir) / engine::kStoreFileName;
    config.headless = cmd.headless;
    engine::preparePlatformConfig(config);
    const auto wallSeed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    config.seed = cmd.seed.value_or(cmd.headless ? 1 : wallSeed);
    start.store = engine::Engine::openStore(config);
    return true;
}

/// The engine on the asset library, and the game's components.
bool makeEngine(GameStart& start) {
    // On the heap, so that a browser's frames can keep it once the start is over.
    start.engine = std::make_unique<engine::Engine>(start.config, std::move(start.store));
    game::registerGameComponents();
    // The bot plays the player's side of every fight scene and starts the next fight from the
    // end panel, so the demo keeps going.
    game::AutoplayBot::enabled = start.cmd.autoplay;
    game::AutoplayBot::keepPlaying = start.cmd.autoplay;
    return true;
}

/// The window and its renderer.
bool openPlatform(GameStart& start) {
    const CommandLine& cmd = start.cmd;
    start.scene = cmd.scene.empty() ? startScene(start.config.assetDir) : cmd.scene;
    std::string error;
    start.platform =
        engine::openPlatform(*start.engine, error, cmd.replay.empty() ? start.scene : "");
    return start.platform ? true : failStart(start, error);
}

/// The platform's services: the sound device, the game service, the browser's fetcher.
bool openServices(GameStart& start) {
    start.platform->openServices();
    return true;
}

/// The first scene, or the replay watched in its place (the run ends with it on the desktop).
bool loadStartScene(GameStart& start) {
    const CommandLine& cmd = start.cmd;
    engine::Engine& game = *start.engine;
    engine::Platform& platform = *start.platform;
    std::string error;
    const bool browser = platform.framesOutliveRun();
    if (!cmd.replay.empty() && !browser) {
        start.code = watchReplay(game, platform, cmd);
        return false;
    }
    // Every fight the player plays is recorded. The bot's are not: it rolls the engine's dice
    // for its own choices, and a replay, which has no bot, would deal the computer other dice.
    std::shared_ptr<engine::ReplayDesk>& desk = start.desk;
    const ReplaySettings replays = readReplaySettings(start.config.assetDir);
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
    if (!watchingLink && (start.scene.empty() || !game.loadFirstScene(start.scene, &error))) {
        return failStart(start, "cannot start: " + (error.empty() ? "no start scene" : error));
    }
    return true;
}

/// The frames, until the game quits; in a browser they are handed to the page.
bool play(GameStart& start) {
    const CommandLine& cmd = start.cmd;
    engine::Engine& game = *start.engine;
    if (!cmd.screenshot.empty()) {
        // The picture at the end of the run is the last frame drawn, even when that frame's
        // end loaded another scene.
        if (auto* shooter = game.service<engine::Screenshotter>()) {
            shooter->keepLastFrame();
        }
    }
    if (!cmd.script.empty()) {
        engine::ScriptRunner runner(game);
        std::string error;
        if (!runner.runFile(cmd.script, error)) {
            std::cerr << error << '\n';
            finishRun(game, cmd);
            start.code = 1;
            return false;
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
    } else if (start.platform->framesOutliveRun()) {
        // The stack is unwound past this step (destructors run on the way) while the page
        // goes on calling the frames: the engine and the platform live as long as the page.
        start.engine.release();
        start.platform.release()->run(game, cmd.frames ? *cmd.frames : -1);
    } else {
        start.platform->run(game, cmd.frames ? *cmd.frames : -1);
    }
    start.code = finishRun(game, cmd);
    if (start.desk) {
        start.desk->uninstall(game);
    }
    return true;
}

int runGame(const CommandLine& cmd, const char* argv0) {
    auto start = std::make_shared<GameStart>();
    start->cmd = cmd;
    start->argv0 = argv0 != nullptr ? argv0 : "";
    // In a browser each step is a task of its own and this returns before the first one runs;
    // elsewhere the steps, and the run with them, are over when it returns.
    engine::runInSteps({
        [start] { return openStore(*start); },
        [start] { return makeEngine(*start); },
        [start] { return openPlatform(*start); },
        [start] { return openServices(*start); },
        [start] { return loadStartScene(*start); },
        [start] { return play(*start); },
    });
    return start->code;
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
