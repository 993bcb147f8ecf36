#include "engine/runtime/Engine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/SceneFiles.h"
#include "engine/services/AssetFetcher.h"
#include "engine/storage/Store.h"

#include <algorithm>

namespace engine {
namespace {

/// The spare time the store's log start needs: an fsync, a few milliseconds on a busy disk.
constexpr std::chrono::milliseconds kLogPrepareRoom{8};

/// How many of a scene's likely next scenes are fetched ahead. Only the likeliest: its files then
/// come soonest, and a phone that downloads nothing else does not pay for screens the player may
/// never open (a menu's next scene can weigh over a megabyte: every fighter's portrait). The
/// one after it is fetched once the player is there, while they choose.
constexpr std::size_t kScenesAhead = 1;

} // namespace

Engine::Engine(EngineConfig config) : Engine(std::move(config), nullptr) {}

Engine::Engine(EngineConfig config, std::unique_ptr<Store> store)
    : EngineContext(std::move(config), *this), store_(std::move(store)) {
    if (!store_) {
        store_ = openStore(config_);
    }
    registerEngineComponents();
    planner_ = [this](const std::string& scene) { return sceneFiles(*this, scene); };
}

std::unique_ptr<Store> Engine::openStore(const EngineConfig& config) {
    const auto journal =
        config.storeInOneFile ? Store::Journal::SingleFile : Store::Journal::WriteAheadLog;
    return config.storeFile.empty() ? Store::inMemory() : Store::open(config.storeFile, journal);
}

Engine::~Engine() {
    // The world goes first: removal steps may still talk to the systems, the services and the
    // store, which the context would otherwise outlive.
    world_.reset();
    systemsBySlot_.clear();
    systems_.clear();
    services_.clear();
}

bool Engine::installScene(BuiltScene& built, const std::string& name) {
    for (auto& s : systems_) {
        s->sceneUnloading(*this);
    }
    world_->clearForSceneLoad();
    // A scene load is a moment where a short pause does not show: fold the store's log now.
    store_->checkpoint();
    activeScene_ = name;
    std::vector<Object*> roots;
    world_->beginBuild();
    for (auto& root : built.roots) {
        roots.push_back(&world_->adoptRoot(std::move(root)));
    }
    world_->endBuild();
    for (Object* root : roots) {
        world_->createTree(*root);
    }
    for (auto& s : systems_) {
        s->sceneLoaded(*this);
    }
    // Whatever was held is overtaken by the scene now running.
    endSceneWait();
    fetchNextScenes(name);
    return true;
}

bool Engine::loadFirstScene(const std::string& name, std::string* error) {
    return beginSceneLoad(name, error);
}

bool Engine::beginSceneLoad(const std::string& name, std::string* error) {
    endSceneWait();
    auto* fetcher = service<AssetFetcher>();
    // An unknown scene fails at once, as it always has, rather than wait for files.
    if (!fetcher || !planner_ || assets_->sceneFile(name).empty()) {
        return loadSceneNow(name, error);
    }
    for (auto& file : planner_(name)) {
        if (!fetcher->present(file)) {
            waitFiles_.push_back(std::move(file));
        }
    }
    if (waitFiles_.empty()) {
        return loadSceneNow(name, error);
    }
    fetcher->fetch(waitFiles_, AssetFetcher::Urgency::Now);
    waitMissing_ = waitFiles_;
    sceneWait_.scene = name;
    logInfo("scene " + name + " waits for " + std::to_string(waitFiles_.size()) + " files");
    updateSceneWait();
    return true;
}

bool Engine::updateSceneWait() {
    auto* fetcher = service<AssetFetcher>();
    if (!fetcher) {
        return true; // the service went: whatever is there is all there will be
    }
    waitMissing_.erase(std::remove_if(waitMissing_.begin(), waitMissing_.end(),
                                      [fetcher](const auto& f) { return fetcher->present(f); }),
                       waitMissing_.end());
    const AssetFetcher::Progress progress = fetcher->progress(waitFiles_);
    float fraction = waitMissing_.empty() ? 1.0f : 0.0f;
    if (progress.bytesTotal > 0) {
        fraction = static_cast<float>(static_cast<double>(progress.bytesDone) /
                                      static_cast<double>(progress.bytesTotal));
    }
    sceneWait_.fraction = std::clamp(fraction, 0.0f, 1.0f);
    sceneWait_.failed = progress.failed;
    return waitMissing_.empty();
}

void Engine::endSceneWait() {
    sceneWait_ = SceneWait{};
    waitFiles_.clear();
    waitMissing_.clear();
}

void Engine::fetchNextScenes(const std::string& scene) {
    auto* fetcher = service<AssetFetcher>();
    if (!fetcher || !planner_) {
        return;
    }
    std::vector<std::string> scenes = nextScenes(*this, scene);
    scenes.resize(std::min(scenes.size(), kScenesAhead));
    // A load that waited has the scene's own files in by now, and the fetcher takes these only
    // while nothing urgent waits.
    std::vector<std::filesystem::path> files;
    for (const std::string& next : scenes) {
        for (auto& file : planner_(next)) {
            if (std::find(files.begin(), files.end(), file) == files.end()) {
                files.push_back(std::move(file));
            }
        }
    }
    if (!files.empty()) {
        fetcher->fetch(files, AssetFetcher::Urgency::Ahead);
    }
}

bool Engine::assetPresent(const std::filesystem::path& file) const {
    auto* fetcher = service<AssetFetcher>();
    if (!fetcher) {
        return true;
    }
    // The library's own paths start with the asset folder; the fetcher's are relative to it.
    const std::filesystem::path inside = file.lexically_relative(assets_->root());
    const bool underRoot = !inside.empty() && *inside.begin() != "..";
    return fetcher->present(underRoot ? inside : file);
}

bool Engine::loadSceneNow(const std::string& name, std::string* error) {
    if (tap_) {
        tap_->sceneLoading(*this, name);
    }
    const auto file = assets_->sceneFile(name);
    std::string message;
    BuiltScene built;
    if (file.empty()) {
        message = "no scene named '" + name + "' in " + (assets_->root() / "scenes").string();
    } else if (SceneLoader(*assets_).loadScene(file, built, message)) {
        return installScene(built, built.name.empty() ? name : built.name);
    }
    logError("scene load failed: " + message);
    if (error) {
        *error = message;
    }
    return false;
}

bool Engine::loadSceneText(const std::string& text, const std::string& label, std::string* error) {
    BuiltScene built;
    std::string message;
    if (SceneLoader(*assets_).loadSceneText(text, label, built, message)) {
        return installScene(built, built.name.empty() ? label : built.name);
    }
    logError("scene load failed: " + message);
    if (error) {
        *error = message;
    }
    return false;
}

void Engine::runFrame(float realSeconds) {
    const int frames = tap_ ? tap_->framesToRun(*this) : 1;
    if (frames <= 0) {
        drawHeldFrame();
        return;
    }
    frameRunStopped_ = false;
    for (int i = 0; i < frames && !quitRequested_ && !frameRunStopped_; ++i) {
        // Of several game frames in one of the platform's, only the last is drawn.
        runOneFrame(realSeconds, i + 1 == frames);
    }
}

void Engine::drawHeldFrame() {
    const float deltaTime = time_.deltaTime;
    time_.deltaTime = 0.0f;
    auto* audio = system<AudioSystem>();
    const bool muted = audio && audio->muted();
    if (audio) {
        audio->setMuted(true); // a held picture holds its sound too
    }
    for (auto& s : systems_) {
        s->draw(*this);
    }
    if (audio) {
        audio->setMuted(muted);
    }
    time_.deltaTime = deltaTime;
    if (FrameTap* tap = tap_) {
        tap->frameEnds(*this);
    }
}

void Engine::runOneFrame(float realSeconds, bool drawPictures) {
    ++time_.frameCount;
    sceneWait_.shownLastFrame = sceneWait_.shownInGame;
    sceneWait_.shownInGame = false;
    if (sceneWait_.waiting()) {
        updateSceneWait(); // what this frame's progress bars show
    }
    setLogFrame(time_.frameCount);
    float frameTime = config_.headless ? time_.headlessFrameTime
                                       : std::clamp(realSeconds, 0.0f, time_.maxDeltaTime);
    if (tap_) {
        tap_->frameBegins(*this, frameTime);
    }
    time_.deltaTime = frameTime;
    time_.elapsed += frameTime;
    world_->setNow(time_.elapsed);

    input_.beginFrame();
    // Start steps come before any of this frame's input reaches a component: a tap in a
    // scene's first frame must find its handlers' state already set up, not be undone by a
    // start step that runs after it.
    world_->runPendingStarts();
    for (auto& s : systems_) {
        s->beginFrame(*this);
    }
    // Components created by this frame's input handlers start before the physics steps.
    world_->runPendingStarts();

    physicsAccumulator_ += frameTime;
    // A tiny tolerance, so that a 1/60 s frame always holds one 1/60 s step despite rounding.
    const float step = time_.fixedDeltaTime;
    while (physicsAccumulator_ + 1e-6f >= step) {
        physicsAccumulator_ -= step;
        time_.deltaTime = step;
        world_->runPendingStarts();
        world_->runFixedUpdates();
        for (auto& s : systems_) {
            s->physicsStep(*this, step);
        }
    }
    physicsAccumulator_ = std::max(physicsAccumulator_, 0.0f);
    time_.deltaTime = frameTime;

    world_->runPendingStarts();
    world_->runUpdates();
    for (auto& s : systems_) {
        s->afterUpdate(*this);
    }
    world_->runDueInvokes();

    world_->resumeRoutines();
    auto* render = system<RenderSystem>();
    for (auto& s : systems_) {
        if (drawPictures || s.get() != render) {
            s->draw(*this);
        }
    }
    world_->processRemovals();
    // Values a busy store file held back go to disk as soon as it is free.
    store_->saveWaiting();
    if (FrameTap* tap = tap_) {
        tap->frameEnds(*this);
    }
    if (hasPendingScene_) {
        hasPendingScene_ = false;
        // The files are planned now, not at the request: the handler that asked may still
        // have written the choices they depend on after it.
        beginSceneLoad(pendingScene_, nullptr);
    } else if (sceneWait_.waiting() && updateSceneWait()) {
        const std::string scene = sceneWait_.scene;
        endSceneWait();
        loadSceneNow(scene);
    }
}

void Engine::idle(std::chrono::steady_clock::time_point deadline) {
    // The store's log is started here rather than in the first scene load, which is on the
    // way to the first frame shown; its fsync takes a few milliseconds, so only when there is
    // room for it.
    if (deadline - std::chrono::steady_clock::now() >= kLogPrepareRoom) {
        store_->prepareLog();
    }
    for (auto& s : systems_) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        s->idle(*this, deadline);
    }
}

void Engine::restoreClock(double elapsed, std::uint64_t frameCount, float physicsCarry) {
    time_.elapsed = elapsed;
    time_.frameCount = frameCount;
    physicsAccumulator_ = physicsCarry;
    world_->setNow(elapsed);
}

std::unique_ptr<Store> Engine::swapStore(std::unique_ptr<Store> store) {
    store_.swap(store);
    return store;
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) {
        runFrame(time_.headlessFrameTime);
    }
}

} // namespace engine
