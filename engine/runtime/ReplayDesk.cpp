#include "engine/runtime/ReplayDesk.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/runtime/SceneFiles.h"
#include "engine/services/AssetFetcher.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

/// While skipping to the end, each of the platform's frames runs game frames for about this
/// long (a fight's frames run far faster than they are shown).
constexpr double kSkipSeconds = 0.012;
constexpr int kSkipMost = 600;

} // namespace

ReplayDesk::ReplayDesk(std::vector<std::string> scenes, std::string rules, Keep keep)
    : recorder_(std::move(scenes), rules,
                [this](Replay&& replay) {
                    last_ = std::move(replay);
                    if (keep_) {
                        keep_(*last_);
                    }
                }),
      rules_(std::move(rules)), keep_(std::move(keep)) {}

ReplayDesk::~ReplayDesk() = default;

std::shared_ptr<ReplayDesk> ReplayDesk::install(Engine& engine, std::vector<std::string> scenes,
                                                std::string rules, Keep keep) {
    auto desk = std::make_shared<ReplayDesk>(std::move(scenes), std::move(rules), std::move(keep));
    engine.setService<ReplayDesk>(desk);
    engine.setFrameTap(desk.get());
    return desk;
}

void ReplayDesk::uninstall(Engine& engine) {
    stopWatching(engine);
    recorder_.finish();
    if (engine.frameTap() == this) {
        engine.setFrameTap(nullptr);
    }
    if (engine.service<ReplayDesk>() == this) {
        engine.setService<ReplayDesk>(nullptr);
    }
}

std::filesystem::path ReplayDesk::save(const Replay& replay, const std::string& name,
                                       std::string& error) {
    if (!shelf_) {
        error = "this game keeps no replays";
        return {};
    }
    auto file = shelf_->save(replay, name, error);
    if (!file.empty()) {
        filesWritten();
    }
    return file;
}

bool ReplayDesk::share(const Replay& replay, std::string& message) {
    if (!share_) {
        message = "replays cannot be shared here";
        return false;
    }
    return share_(encodeReplay(replay), message);
}

bool ReplayDesk::canWatchAgain() const {
    return recorder_.recording() || liveBack_ || watching();
}

void ReplayDesk::watchAgain() {
    if (!watching() && (recorder_.recording() || (liveBack_ && last_))) {
        watchAgainAsked_ = true;
    }
}

bool ReplayDesk::filesReady(Engine& engine, const Replay& replay) {
    auto* fetcher = engine.service<AssetFetcher>();
    if (!fetcher) {
        return true;
    }
    if (!askedFiles_) {
        // The files the fight needs follow from the choices it was played with, not the
        // player's: planned on the replay's stored values, and asked for at once.
        askedFiles_ = sceneFiles(engine.assets(), *storeOfReplay(replay), replay.scene);
        fetcher->fetch(*askedFiles_, AssetFetcher::Urgency::Now);
    }
    return std::all_of(askedFiles_->begin(), askedFiles_->end(),
                       [fetcher](const auto& file) { return fetcher->present(file); });
}

void ReplayDesk::watch(Replay replay, std::string backScene) {
    askedFiles_.reset();
    asked_ = std::move(replay);
    askedBack_ = std::move(backScene);
}

bool ReplayDesk::watchNow(Engine& engine, Replay replay, std::string backScene,
                          std::string& error) {
    stopWatching(engine);
    recorder_.finish();
    live_ = false;
    backScene_ = std::move(backScene);
    return startWatching(engine, std::move(replay), error);
}

bool ReplayDesk::startWatching(Engine& engine, Replay replay, std::string& error) {
    paused_ = false;
    speed_ = 1;
    skipping_ = false;
    leaving_ = false;
    liveBack_ = false;
    bar_ = ReplayBar();
    player_ = std::make_unique<ReplayPlayer>(std::move(replay));
    if (!player_->start(engine, error, false)) {
        player_.reset();
        return false;
    }
    // Drawn over everything while a replay plays, and only then.
    engine.setService<FrontOverlay>(std::shared_ptr<FrontOverlay>(this, [](FrontOverlay*) {}));
    return true;
}

void ReplayDesk::stopWatching(Engine& engine) {
    if (!player_) {
        return;
    }
    if (skipMuted_) {
        if (auto* audio = engine.system<AudioSystem>()) {
            audio->setMuted(mutedBefore_);
        }
        skipMuted_ = false;
    }
    player_->stop();
    player_.reset();
    engine.stopFrameRun();
    skipping_ = false;
    engine.setService<FrontOverlay>(nullptr);
}

void ReplayDesk::togglePause() {
    if (atEnd() && !live_) {
        // The replay is over: it plays again from its start.
        asked_ = player_->replay();
        askedFiles_.reset();
        askedBack_ = backScene_;
        return;
    }
    paused_ = !paused_;
}

void ReplayDesk::toggleSpeed() {
    speed_ = speed_ == 1 ? 2 : 1;
}

void ReplayDesk::back() {
    if (live_) {
        // Back to the end panel as the player left it: the rest of the fight runs at once.
        paused_ = false;
        skipping_ = true;
    } else {
        leaving_ = true;
    }
}

void ReplayDesk::sceneLoading(Engine& engine, const std::string& scene) {
    liveBack_ = false;
    if (player_) {
        player_->sceneLoading(engine, scene);
    } else {
        recorder_.sceneLoading(engine, scene);
    }
}

void ReplayDesk::frameBegins(Engine& engine, float& frameTime) {
    if (player_) {
        player_->frameBegins(engine, frameTime);
    } else {
        recorder_.frameBegins(engine, frameTime);
    }
}

int ReplayDesk::framesToRun(Engine& engine) {
    if (!player_) {
        return 1;
    }
    // The watcher's hands work the controls; none of them reach the fight.
    std::vector<InputEvent>& queued = engine.input().queuedEvents();
    std::vector<InputEvent> hands;
    for (const InputEvent& e : queued) {
        if (!e.synthetic) {
            hands.push_back(e);
        }
    }
    queued.erase(std::remove_if(queued.begin(), queued.end(),
                                [](const InputEvent& e) { return !e.synthetic; }),
                 queued.end());
    for (ReplayBar::Control control : bar_.read(hands, screenOf(engine))) {
        switch (control) {
        case ReplayBar::Control::PlayPause:
            togglePause();
            break;
        case ReplayBar::Control::Speed:
            toggleSpeed();
            break;
        case ReplayBar::Control::Back:
            back();
            break;
        }
    }
    if (asked_ || leaving_ || player_->finished()) {
        return 0; // what comes next is done at the frame's end
    }
    if (skipping_) {
        return skipFrames();
    }
    return paused_ ? 0 : speed_;
}

int ReplayDesk::skipFrames() {
    chunkStarted_ = std::chrono::steady_clock::now();
    chunkLeft_ = skipChunk_;
    return skipChunk_;
}

void ReplayDesk::timeSkipChunk() {
    if (chunkLeft_ <= 0 || --chunkLeft_ > 0) {
        return;
    }
    // The next chunk as long as fits the time a frame may take, whatever this machine's pace.
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - chunkStarted_).count();
    const double wanted = took > 0.0 ? skipChunk_ * kSkipSeconds / took : kSkipMost;
    skipChunk_ = static_cast<int>(std::clamp(wanted, 4.0, static_cast<double>(kSkipMost)));
}

void ReplayDesk::frameEnds(Engine& engine) {
    if (player_ && skipping_) {
        timeSkipChunk();
        // Silent while it skips: a fight's worth of blows in a second is no sound to hear.
        auto* audio = engine.system<AudioSystem>();
        if (audio && !skipMuted_) {
            mutedBefore_ = audio->muted();
            skipMuted_ = true;
            audio->setMuted(true);
        }
    }
    if (player_ && live_ && player_->finished()) {
        // The fight is where the player left it: theirs again, with their own store.
        stopWatching(engine);
        liveBack_ = true;
        return;
    }
    if (player_ && leaving_) {
        stopWatching(engine);
        if (!backScene_.empty()) {
            engine.loadSceneNow(backScene_);
        }
        return;
    }
    std::string error;
    if (asked_ && filesReady(engine, *asked_)) {
        Replay replay = std::move(*asked_);
        asked_.reset();
        askedFiles_.reset();
        if (!watchNow(engine, std::move(replay), askedBack_, error)) {
            logWarning("replay not played: " + error);
        }
        return;
    }
    if (watchAgainAsked_) {
        watchAgainAsked_ = false;
        if (engine.sceneLoadPending() || engine.sceneWait().waiting()) {
            return; // the player is leaving the fight in the same frame
        }
        // The press that asked is the recording's end: played again, it would ask again.
        recorder_.finish(true);
        if (!last_) {
            return;
        }
        live_ = true;
        backScene_.clear();
        if (!startWatching(engine, *last_, error)) {
            logWarning("replay not played: " + error);
            live_ = false;
        }
        return;
    }
    if (!player_) {
        recorder_.frameEnds(engine);
    }
}

void ReplayDesk::draw(EngineContext&, Painter& painter, const Screen& screen) {
    if (!player_) {
        return;
    }
    ReplayBar::Shown shown;
    shown.paused = paused_;
    shown.speed = speed_;
    shown.ended = player_->finished() && !live_;
    shown.skipping = skipping_;
    bar_.draw(painter, screen, shown);
}

} // namespace engine
