#include "engine/platform/web/WebPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenLocator.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindowPlatform.h"
#include "engine/platform/web/WebAssetFetcher.h"
#include "engine/platform/web/WebServices.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Dump.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Database.h"

#include <algorithm>
#include <chrono>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine {
namespace {

// The browser draws the canvas after the frame's callback returns: spare time stops this long
// before the next refresh is due, so work done ahead never delays the next frame.
constexpr double kSpareMarginMs = 4.0;
// The refresh period is the shortest gap between frames over this many frames (the browser
// calls one frame per refresh of the display, 60 Hz or faster).
constexpr int kPeriodFrames = 60;
constexpr double kLongestPeriodMs = 1000.0 / 60.0;
constexpr double kShortestPeriodMs = 1000.0 / 240.0;

/// The running game, for the page's bbDump() (bug reports and the browser tests).
Engine* runningGame = nullptr;

/// Tells the page the game is set up: it shows "Tap to play".
EM_JS(void, bb_web_game_set_up, (), {
    if (Module.bbWeb && Module.bbWeb.gameSetUp)
        Module.bbWeb.gameSetUp();
});

/// Whether the page still shows "Tap to play".
EM_JS(int, bb_web_waiting_for_tap, (), { return Module.bbWeb.waitingForTap() ? 1 : 0; });
bool waitingForTap() {
    return bb_web_waiting_for_tap() != 0;
}

/// What bb_frame_stats() reports.
struct FrameStats {
    long frames = 0;
    long idleFrames = 0;
    double spareMs = 0.0;
    double periodMs = 0.0;
};
FrameStats frameStats;

class WebPlatform : public SdlWindowPlatform {
  public:
    using SdlWindowPlatform::SdlWindowPlatform;

    /// Hands the frames to the browser and never returns: the page lives on after main(), and
    /// the stack is unwound past the caller (running its destructors, as native WebAssembly
    /// exceptions do).
    void run(Engine& game, long frames) override {
        runningGame = &game;
        framesLeft_ = frames;
        last_ = emscripten_get_now();
        emscripten_set_visibilitychange_callback(this, false, &WebPlatform::visibilityChanged);
        bb_web_game_set_up();
        emscripten_set_main_loop_arg(&WebPlatform::browserFrame, this, 0, true);
    }

    bool framesOutliveRun() const override { return true; }

  protected:
    void installServices() override {
        SdlWindowPlatform::installServices();
        Engine& game = engine();
        game.setService<Vibration>(std::make_shared<WebVibration>());
        game.setService<UrlOpener>(std::make_shared<WebUrlOpener>());
        game.setService<AppControl>(std::make_shared<WebAppControl>());
        game.setService<VideoPlayer>(std::make_shared<WebVideoPlayer>());
        game.setService<NumberFormat>(std::make_shared<WebNumberFormat>());
        game.setService<ReplayLinks>(std::make_shared<WebReplayLinks>());
        // Only the menu's pictures and clips come in the first package; the rest is fetched
        // from the site when a scene asks for it.
        game.setService<AssetFetcher>(std::make_shared<WebAssetFetcher>());
        // Every commit of the store (and of the game service's tables beside it) is copied to
        // IndexedDB, so closing the tab right after a win loses nothing.
        Database::setCommitObserver(&requestStoreSync);
        // The first scene is laid out for the page's shape, not for a 16:9 guess.
        followPage();
    }

    /// The canvas keeps 720 pixels of height and the page scales it to the screen: drawing at
    /// the phone's full density costs a third of the frame rate for a picture nobody sees
    /// sharper. Its width follows the shape the page gives it (shell.js).
    Uint32 windowFlags() const override { return 0; }

    /// The canvas's pixels take the game's new screen size, so the page's CSS box shows it
    /// without stretching.
    void screenResized(const Screen& screen) override {
        SDL_SetWindowSize(window(), screen.width, screen.height);
    }

  private:
    static void browserFrame(void* self) { static_cast<WebPlatform*>(self)->nextFrame(); }

    /// The page lays the canvas out in the shape of the screen (between 16:9 and 21:9); the
    /// game's screen follows that shape. Read every frame: a turn or a resized browser window
    /// changes it without telling the game.
    void followPage() {
        double width = 0.0, height = 0.0;
        if (emscripten_get_element_css_size("#canvas", &width, &height) ==
                EMSCRIPTEN_RESULT_SUCCESS &&
            width >= 1.0 && height >= 1.0) {
            fitScreen(static_cast<int>(width + 0.5), static_cast<int>(height + 0.5));
        }
    }

    void nextFrame() {
        followPage();
        const double now = emscripten_get_now();
        const double gapMs = now - last_;
        last_ = now;
        if (WebVideoPlayer::playing()) {
            // The film holds the game, as on the desktop; its time does not count.
            return;
        }
        if (waitingForTap()) {
            // The game is set up behind "Tap to play" while the player reaches for it; its
            // first frame waits for the tap, which the film and the sound need. The time left
            // of each refresh decodes the first scenes' pictures ahead.
            handSpareTime(kLongestPeriodMs - kSpareMarginMs);
            return;
        }
        frame(static_cast<float>(gapMs / 1000.0));
        if (engine().activeSceneName() != shownScene_) {
            shownScene_ = engine().activeSceneName();
            sceneStarted(shownScene_);
        }
        // The page shows a strip of its own for a wait that no bar of the game's shows; it
        // hears of a wait every frame while it lasts, and once when it is over.
        const SceneWait& wait = engine().sceneWait();
        if (wait.waiting() || reportedWait_) {
            reportSceneWait(wait.waiting(), wait.fraction, wait.shownInGame);
            reportedWait_ = wait.waiting();
        }
        if (framesLeft_ > 0 && --framesLeft_ == 0) {
            engine().requestQuit();
        }
        if (engine().quitRequested()) {
            emscripten_cancel_main_loop();
            return;
        }
        notePeriod(gapMs);
        // What is left of this refresh goes to work done ahead (decoding the pictures of the
        // scenes that may come next), as in the desktop's loop.
        const double spareMs = now + periodMs_ - kSpareMarginMs - emscripten_get_now();
        ++frameStats.frames;
        frameStats.periodMs = periodMs_;
        if (spareMs > 0.0) {
            ++frameStats.idleFrames;
            frameStats.spareMs += spareMs;
            handSpareTime(spareMs);
        }
    }

    /// Gives the engine `ms` milliseconds from now for work done ahead.
    void handSpareTime(double ms) {
        engine().idle(std::chrono::steady_clock::now() +
                      std::chrono::microseconds(static_cast<long>(ms * 1000.0)));
    }

    /// Follows the display's refresh period from the gaps between frames: the shortest gap
    /// in the last kPeriodFrames frames (a slow frame only ever makes a gap longer).
    void notePeriod(double gapMs) {
        if (gapMs >= kShortestPeriodMs) {
            shortestGapMs_ = std::min(shortestGapMs_, gapMs);
        }
        if (++gapsSeen_ == kPeriodFrames) {
            periodMs_ = std::min(shortestGapMs_, kLongestPeriodMs);
            shortestGapMs_ = kLongestPeriodMs;
            gapsSeen_ = 0;
        }
    }

    static EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event,
                                     void* self) {
        auto* platform = static_cast<WebPlatform*>(self);
        // A hidden tab is the phone's version of a minimised window: the fight pauses and
        // the sound stops until the player comes back.
        platform->holdSound(event->hidden != 0);
        if (event->hidden) {
            platform->loseFocus(platform->engine());
        }
        return false;
    }

    std::string shownScene_;
    bool reportedWait_ = false;
    long framesLeft_ = -1;
    double last_ = 0.0;
    double periodMs_ = kLongestPeriodMs;
    double shortestGapMs_ = kLongestPeriodMs;
    int gapsSeen_ = 0;
};

} // namespace

/// The dump of the running game as JSON text (empty before the first frame); the text stays
/// valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bb_dump() {
    static std::string text;
    text = runningGame ? dumpJson(*runningGame) : std::string();
    return text.c_str();
}

/// Where a shown UI object (a path such as "/Canvas/PlayButton", or a name) is on the game's
/// screen (the canvas's pixels): "x y halfWidth halfHeight", or empty when it is not shown. The
/// browser tests touch the page there, as a finger would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bb_locate(const char* target) {
    static std::string text;
    text.clear();
    if (!runningGame || !target || !*target) {
        return text.c_str();
    }
    World& world = runningGame->world();
    Object* object = target[0] == '/' ? world.findPath(target) : world.find(target);
    auto* locator = runningGame->service<ScreenLocator>();
    Vec2 centre, half;
    if (object && object->activeInHierarchy() && locator &&
        locator->locate(*object, centre, half)) {
        text = std::to_string(centre.x) + " " + std::to_string(centre.y) + " " +
               std::to_string(half.x) + " " + std::to_string(half.y);
    }
    return text.c_str();
}

/// How the browser's frames use their time, as JSON: frames run, how many handed spare time
/// to work done ahead and how much in all (ms), the refresh period followed (ms), and the
/// window's picture cache (decodes, those a frame had to wait for, bytes held). For the
/// browser tests and the measurements.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bb_frame_stats() {
    static std::string text;
    const FrameStats& f = frameStats;
    text = "{\"frames\":" + std::to_string(f.frames) +
           ",\"idleFrames\":" + std::to_string(f.idleFrames) +
           ",\"spareMs\":" + std::to_string(f.spareMs) +
           ",\"periodMs\":" + std::to_string(f.periodMs);
    auto* render = runningGame ? runningGame->system<RenderSystem>() : nullptr;
    if (const TextureCache* cache = render ? render->windowCache() : nullptr) {
        text += ",\"decodes\":" + std::to_string(cache->decodes()) +
                ",\"decodesWhileDrawing\":" + std::to_string(cache->decodesWhileDrawing()) +
                ",\"pictureBytes\":" + std::to_string(cache->pictureBytes());
    }
    text += "}";
    return text.c_str();
}

std::unique_ptr<Platform> createWebPlatform(Engine& engine, std::string& error) {
    auto platform = std::make_unique<WebPlatform>(engine);
    if (!platform->open(error)) {
        return nullptr;
    }
    return platform;
}

} // namespace engine
