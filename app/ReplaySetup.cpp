/*
 * Connects the replay settings in the assets to the desk that records fights and the shelf that
 * stores them in the data folder. The settings are read first and passed to the installer, which
 * builds the shelf, installs the desk on the engine and joins the two with a callback for finished
 * replays. Bad settings or a failed write are logged and the game carries on.
 */
#include "ReplaySetup.h"

#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/runtime/ReplayShelf.h"

#include <algorithm>
#include <nlohmann/json.hpp>

ReplaySettings readReplaySettings(const std::filesystem::path& assets) {
    const auto file = assets / "data" / "replays.json";
    std::string text;
    std::string error;
    if (!engine::readWholeFileNamed(file, engine::file_limits::kData, text, error)) {
        engine::logError(error + "; no fight is recorded");
        return {};
    }
    nlohmann::json data;
    std::string where, what;
    ReplaySettings settings;
    // is_object() must come before value(), which throws on other types. A missing key yields null
    // and so fails like a wrong type; a negative or fractional "kept" fails too, which keeps the
    // later conversion to size_t from wrapping.
    if (!engine::parseDataJson(text, data, where, what) || !data.is_object() ||
        !data.value("scenes", nlohmann::json()).is_array() ||
        !data.value("kept", nlohmann::json()).is_number_unsigned()) {
        engine::logError(file.string() + ": wants a list of \"scenes\" and a count \"kept\"; " +
                         "no fight is recorded");
        return {};
    }
    for (const auto& scene : data["scenes"]) {
        // Entries that are not strings are skipped without a log line; the others still count.
        if (scene.is_string()) {
            settings.scenes.push_back(scene.get<std::string>());
        }
    }
    // A handful is what the shelf is for; a wild count must not fill the disk.
    settings.kept = std::min<std::size_t>(data["kept"].get<std::size_t>(), 50);
    // Optional, unlike the two keys above: when absent or not a string, `backScene` stays empty
    // and the rest holds.
    if (data.contains("backScene") && data["backScene"].is_string()) {
        settings.backScene = data["backScene"].get<std::string>();
    }
    return settings;
}

std::filesystem::path replayFolder(const std::filesystem::path& dataDir) {
    return dataDir / "replays";
}

std::shared_ptr<engine::ReplayDesk> installReplayDesk(engine::Engine& engine,
                                                      const ReplaySettings& settings,
                                                      const std::filesystem::path& dataDir,
                                                      const std::string& rules, bool record) {
    // Shared by the callback and the desk below, so both work on the same shelf.
    auto shelf = std::make_shared<engine::ReplayShelf>(replayFolder(dataDir), settings.kept);
    auto desk = engine::ReplayDesk::install(
        engine, record ? settings.scenes : std::vector<std::string>{}, rules, {});
    // A plain pointer, because a shared_ptr to the desk inside the desk's own callback would form
    // a cycle and keep it from being freed.
    engine::ReplayDesk* keeper = desk.get();
    desk->setKeep([shelf, keeper](const engine::Replay& replay) {
        std::string error;
        if (!shelf->keep(replay, error)) {
            engine::logWarning("replay not kept: " + error);
            return;
        }
        // Reached only after a successful keep, so nobody is told of files that were not written.
        keeper->filesWritten();
    });
    desk->setShelf(shelf);
    return desk;
}
