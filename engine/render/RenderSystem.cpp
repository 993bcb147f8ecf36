#include "engine/render/RenderSystem.h"

#include "engine/core/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenLocator.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/ScenePictures.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>

namespace engine {
namespace {

class RenderScreenshotter : public Screenshotter {
  public:
    RenderScreenshotter(EngineContext& engine, RenderSystem& system)
        : engine_(engine), system_(system) {}
    bool screenshot(const std::string& file, std::string& error) override {
        return system_.screenshot(engine_, file, error);
    }
    void keepLastFrame() override { system_.keepLastFrame(); }

  private:
    EngineContext& engine_;
    RenderSystem& system_;
};

/// Drops the pictures whose files have not arrived yet, in a build that fetches its files while
/// it runs: a decode would fail, log an error and leave the picture marked as refused even
/// after its file comes.
void keepPresent(const EngineContext& engine, std::vector<const Sprite*>& sprites) {
    sprites.erase(
        std::remove_if(sprites.begin(), sprites.end(),
                       [&engine](const Sprite* s) { return !engine.assetPresent(s->file); }),
        sprites.end());
}

} // namespace

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    closeCanvas();
}

TextureCache* RenderSystem::cacheFor(EngineContext& engine) {
    RenderTarget* target = engine.service<RenderTarget>();
    if (!target) {
        return nullptr;
    }
    if (target != windowTarget_ || !windowCache_) {
        windowTarget_ = target;
        windowShown_ = false;
        windowCache_ =
            std::make_unique<TextureCache>(target->renderer(), engine.assets().root() / "fonts");
        for (auto& [sprite, decoding] : adopted_) {
            windowCache_->adopt(*sprite, std::move(decoding));
        }
        adopted_.clear();
    }
    return windowCache_.get();
}

void RenderSystem::adoptDecoded(const Sprite& sprite, std::unique_ptr<PictureDecoding> decoding) {
    if (windowCache_) {
        windowCache_->adopt(sprite, std::move(decoding));
    } else {
        adopted_.emplace_back(&sprite, std::move(decoding));
    }
}

void RenderSystem::draw(EngineContext& engine) {
    // Drawing comes before the frame end's removals and scene load: once they are done the
    // world no longer looks as this frame showed it, so its picture is kept for a screenshot
    // asked for before the next frame.
    if (keepFrames_ && (engine.sceneLoadPending() || engine.world().removalsDue())) {
        std::string error;
        if (drawOffscreen(engine, error)) {
            keptFrame_ = engine.time().frameCount;
        }
    }
    TextureCache* cache = cacheFor(engine);
    if (!cache) {
        return;
    }
    if (!windowShown_ && engine.sceneLoadPending()) {
        // Nothing is shown yet and this scene gives way at the frame's end: its picture
        // would only flash by before the scene the player meets.
        return;
    }
    Screen screen = screenOf(engine);
    screen.width = windowTarget_->width();
    screen.height = windowTarget_->height();
    if (!cache->drawsInSoftware()) {
        // This renderer cannot leave a frame undrawn (its back buffer is not kept), so what
        // the load left to the spare time and did not get there is decoded now, before the
        // scene's first frame is drawn whole.
        for (const Sprite* sprite : owed_) {
            cache->prepare(*sprite);
        }
        owed_.clear();
        drawScene(engine, *cache, screen, windowList_);
        windowShown_ = true;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + frameSlice_;
    if (!windowShown_) {
        // No last frame to go on showing: holding this one would present a black window.
        // Everything it shows is decoded now, and it is drawn whole.
        for (const Sprite* sprite : owed_) {
            cache->prepare(*sprite);
        }
        owed_.clear();
    }
    cache->setDeferDecoding(windowShown_);
    buildDrawList(engine, *cache, screen, windowList_);
    cache->setDeferDecoding(false);
    // Pictures picked since the load (a fighter made from a template) are owed too.
    for (const Sprite* missed : cache->takeMissing()) {
        if (std::find(owed_.begin(), owed_.end(), missed) == owed_.end()) {
            owed_.push_back(missed);
            cache->noteLateDecode();
        }
    }
    // Pictures decoded since (in the spare time) are no longer owed.
    owed_.erase(std::remove_if(owed_.begin(), owed_.end(),
                               [cache](const Sprite* s) { return cache->holds(*s); }),
                owed_.end());
    if (!owed_.empty()) {
        // The window goes on showing the last frame drawn. The frame that decodes the last
        // owed picture is not drawn either: the scene's first drawn frame makes its copies at
        // the drawn size, and the two together would make one long frame again.
        decodeOwed(*cache, deadline, true);
        ++heldFrames_;
        cache->endFrame();
        return;
    }
    submitDrawList(windowList_, *cache);
    windowShown_ = true;
}

bool RenderSystem::decodeOwed(TextureCache& cache, std::chrono::steady_clock::time_point deadline,
                              bool atLeastOne) {
    using Clock = std::chrono::steady_clock;
    // Every owed picture is tried: a smaller one may fit where a larger one did not.
    std::vector<const Sprite*> left;
    for (const Sprite* sprite : owed_) {
        if (cache.holds(*sprite)) {
            continue;
        }
        if (TextureCache::decodesInPieces(*sprite)) {
            // Decoded as far as the time goes, and taken up there in the next slice.
            if ((!atLeastOne && Clock::now() >= deadline) ||
                !cache.prepareUntil(*sprite, deadline)) {
                left.push_back(sprite);
            }
            atLeastOne = false;
            continue;
        }
        const double seconds = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (atLeastOne || cache.decodeEstimate(*sprite) <= seconds) {
            cache.prepare(*sprite);
            atLeastOne = false;
        } else {
            left.push_back(sprite);
        }
    }
    owed_ = std::move(left);
    return owed_.empty();
}

void RenderSystem::sceneUnloading(EngineContext& engine) {
    canvasCache_.reset(); // the screenshot canvas loads the next scene's pictures afresh
    if (!windowCache_) {
        return;
    }
    // Remembered for the scene's next visit: what it drew that its data did not name (a
    // fighter made from a template, a picture an animation swaps in).
    auto& drawn = drawnByScene_[engine.activeSceneName()];
    std::vector<const Sprite*> now = windowCache_->takeDrawn();
    drawn.insert(drawn.end(), now.begin(), now.end());
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
}

void RenderSystem::sceneLoaded(EngineContext& engine) {
    TextureCache* cache = cacheFor(engine);
    if (!cache) {
        return;
    }
    const std::string& scene = engine.activeSceneName();
    ScenePictures pictures = scenePictures(engine.world());
    std::vector<const Sprite*> now = pictures.shown;
    auto remembered = drawnByScene_.find(scene);
    if (remembered != drawnByScene_.end()) {
        now.insert(now.end(), remembered->second.begin(), remembered->second.end());
    }
    keepPresent(engine, now);
    std::vector<const Sprite*> keep = now;
    keep.insert(keep.end(), pictures.hidden.begin(), pictures.hidden.end());
    cache->trim(keep);
    owed_ = now;
    if (cache->drawsInSoftware()) {
        // What does not fit in the load's slice is decoded in the frames after it, which are
        // held until it is done (see draw).
        decodeOwed(*cache, std::chrono::steady_clock::now() + loadSlice_, false);
    }
    // Otherwise the scene's pictures are decoded in the spare time before its first frame
    // (the browser's wait for "Tap to play" after the first load), and what is left of them
    // by that frame itself (see draw).
    // Hidden panels show later: their pictures first in the spare time, then the scenes this
    // one names, then the rest.
    ahead_ = std::move(pictures.hidden);
    aheadNext_ = 0;
    choicesAhead_.clear();
    const ScenePlan plan = readScenePlan(engine.assets(), scene);
    scenesToPlan_ = plan.nextScenes;
    for (const std::string& name : engine.assets().sceneNames()) {
        if (name != scene &&
            std::find(scenesToPlan_.begin(), scenesToPlan_.end(), name) == scenesToPlan_.end()) {
            scenesToPlan_.push_back(name);
        }
    }
    scenesPlanned_ = 0;
    ahead_.insert(ahead_.end(), plan.choices.begin(), plan.choices.end());
    putOff_.clear();
}

bool RenderSystem::planAhead(EngineContext& engine) {
    if (scenesPlanned_ < scenesToPlan_.size()) {
        const std::string& scene = scenesToPlan_[scenesPlanned_++];
        ScenePlan plan = readScenePlan(engine.assets(), scene);
        auto remembered = drawnByScene_.find(scene);
        if (remembered != drawnByScene_.end()) {
            ahead_.insert(ahead_.end(), remembered->second.begin(), remembered->second.end());
        }
        ahead_.insert(ahead_.end(), plan.pictures.begin(), plan.pictures.end());
        choicesAhead_.insert(choicesAhead_.end(), plan.choices.begin(), plan.choices.end());
        return true;
    }
    if (!choicesAhead_.empty()) {
        ahead_.insert(ahead_.end(), choicesAhead_.begin(), choicesAhead_.end());
        choicesAhead_.clear();
        return true;
    }
    return false;
}

void RenderSystem::idle(EngineContext& engine, std::chrono::steady_clock::time_point deadline) {
    TextureCache* cache = windowCache_.get();
    if (!cache || engine.service<RenderTarget>() != windowTarget_) {
        return;
    }
    using Clock = std::chrono::steady_clock;
    // The running scene's own pictures come first: its frames wait for them.
    if (!owed_.empty() && !decodeOwed(*cache, deadline, false)) {
        return;
    }
    // Then those that were too large for the spare time they came up in, so they keep their
    // place ahead of the rest whenever a frame leaves time enough.
    while (Clock::now() < deadline && cache->pictureBytes() < cache->budgetBytes() &&
           decodePutOff(*cache, deadline)) {
    }
    // Decoding ahead only fills the budget; it never pushes out what is there.
    while (cache->pictureBytes() < cache->budgetBytes() && Clock::now() < deadline) {
        if (aheadNext_ >= ahead_.size()) {
            if (!planAhead(engine)) {
                return;
            }
            continue;
        }
        const Sprite& next = *ahead_[aheadNext_++];
        if (cache->holds(next) || !engine.assetPresent(next.file)) {
            continue;
        }
        if (TextureCache::decodesInPieces(next)) {
            // A large picture is spread over as many spare times as it takes.
            if (!cache->prepareUntil(next, deadline)) {
                --aheadNext_;
                return;
            }
            continue;
        }
        const auto left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (cache->decodeEstimate(next) > left) {
            // Waiting for a frame with more spare time here would hold up everything behind it.
            putOff_.push_back(&next);
            continue;
        }
        cache->prepare(next);
    }
}

bool RenderSystem::decodePutOff(TextureCache& cache,
                                std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    for (auto it = putOff_.begin(); it != putOff_.end(); ++it) {
        if (cache.holds(**it)) {
            putOff_.erase(it);
            return true;
        }
        if (cache.decodeEstimate(**it) <= left) {
            cache.prepare(**it);
            putOff_.erase(it);
            return true;
        }
    }
    return false;
}

void RenderSystem::dropTextures() {
    windowCache_.reset();
    windowTarget_ = nullptr;
    windowShown_ = false;
    owed_.clear();
    putOff_.clear();
}

bool RenderSystem::drawOffscreen(EngineContext& engine, std::string& error) {
    const Screen& screen = screenOf(engine);
    if (canvas_ && (canvas_->w != screen.width || canvas_->h != screen.height)) {
        closeCanvas();
    }
    if (!canvas_) {
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32,
                                                 SDL_PIXELFORMAT_RGB888);
        if (!canvas_) {
            error = std::string("cannot make a picture: ") + SDL_GetError();
            return false;
        }
        canvasRenderer_ = SDL_CreateSoftwareRenderer(canvas_);
        if (!canvasRenderer_) {
            error = std::string("cannot draw offscreen: ") + SDL_GetError();
            closeCanvas();
            return false;
        }
    }
    if (!canvasCache_) {
        canvasCache_ =
            std::make_unique<TextureCache>(canvasRenderer_, engine.assets().root() / "fonts");
    }
    drawScene(engine, *canvasCache_, screen, canvasList_);
    SDL_RenderFlush(canvasRenderer_);
    keptFrame_ = 0; // the canvas holds the world as it stands now
    return true;
}

void RenderSystem::closeCanvas() {
    canvasCache_.reset(); // its textures belong to the renderer
    if (canvasRenderer_) {
        SDL_DestroyRenderer(canvasRenderer_);
        canvasRenderer_ = nullptr;
    }
    if (canvas_) {
        SDL_FreeSurface(canvas_);
        canvas_ = nullptr;
    }
    keptFrame_ = 0;
}

namespace {

/// Appends what SDL writes to the std::string behind the stream.
size_t SDLCALL appendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

/// The surface as PNG bytes.
bool encodePng(SDL_Surface* surface, std::string& png) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = &appendToString;
    stream->close = [](SDL_RWops* s) {
        SDL_FreeRW(s);
        return 0;
    };
    stream->hidden.unknown.data1 = &png;
    return IMG_SavePNG_RW(surface, stream, /*freedst=*/1) == 0;
}

} // namespace

bool RenderSystem::screenshot(EngineContext& engine, const std::string& file, std::string& error) {
    const bool keptIsLast = canvas_ && keptFrame_ != 0 && keptFrame_ == engine.time().frameCount;
    if (!keptIsLast && !drawOffscreen(engine, error)) {
        return false;
    }
    // An RGB surface has no alpha to come out half-transparent in the file. The picture is
    // made in memory and written in one checked step.
    std::string png;
    if (!encodePng(canvas_, png)) {
        error = "cannot make " + file + ": " + IMG_GetError();
        return false;
    }
    return writeWholeFile(file, png, error);
}

void installRenderSystem(EngineContext& engine) {
    auto& system = static_cast<RenderSystem&>(engine.addSystem(std::make_unique<RenderSystem>()));
    engine.setService<Screenshotter>(std::make_shared<RenderScreenshotter>(engine, system));
}

} // namespace engine
