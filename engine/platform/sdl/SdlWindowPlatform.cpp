#include "engine/platform/sdl/SdlWindowPlatform.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/EnvironmentNumberFormat.h"
#include "engine/platform/sdl/PadMappings.h"
#include "engine/platform/sdl/SdlAppControl.h"
#include "engine/platform/sdl/SdlAudioMixer.h"
#include "engine/platform/sdl/SdlUrlOpener.h"
#include "engine/platform/sdl/SdlVibration.h"
#include "engine/platform/sdl/WindowPlacement.h"
#include "engine/platform/sdl/WindowRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Engine.h"
#include "engine/services/HeadlessVibration.h"
#include "engine/services/HeadlessVideoPlayer.h"
#include "engine/services/LocalGameServices.h"
#include "engine/storage/Store.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <utility>

namespace engine {
namespace {

constexpr int kLogicalWidth = 1280;
constexpr int kLogicalHeight = 720;
/// Pointer ids: 0 is the mouse; fingers count from here, so the two never mix.
constexpr int kFirstFingerId = 1;
constexpr Sint16 kStickDeadZone = 8000;
/// Frames run back to back at the start while none has been presented (a start that passes
/// on to another scene draws nothing in its first frame); a scene that never draws is paced.
constexpr long kUnpacedFrames = 4;
/// How far the stick goes before the menus count it as an arrow key.
constexpr int kStickKeyPush = 16000;

/// The window's picture is drawn at the game's screen size, which follows the window's shape.
class WindowTarget : public RenderTarget {
  public:
    WindowTarget(SDL_Renderer* r, std::shared_ptr<const Screen> screen)
        : renderer_(r), screen_(std::move(screen)) {}
    SDL_Renderer* renderer() override { return renderer_; }
    int width() const override { return screen_->width; }
    int height() const override { return screen_->height; }

  private:
    SDL_Renderer* renderer_;
    std::shared_ptr<const Screen> screen_;
};

} // namespace

// The cast tells the device mixer from any other mixer the audio system may hold, so callers need
// only test for null.
SdlAudioMixer* deviceMixer(Engine& engine) {
    auto* audio = engine.system<AudioSystem>();
    return audio ? dynamic_cast<SdlAudioMixer*>(&audio->mixer()) : nullptr;
}

SdlWindowPlatform::~SdlWindowPlatform() {
    // The engine outlives the window: nothing it keeps may point into the renderer or the
    // haptic devices once they are gone, so the drawing's textures go first and the
    // services that use the window fall back to their headless stand-ins.
    if (auto* render = engine_.system<RenderSystem>()) {
        render->dropTextures();
    }
    engine_.setService<RenderTarget>(nullptr);
    engine_.setService<VideoPlayer>(std::make_shared<HeadlessVideoPlayer>(engine_.assets().root()));
    engine_.setService<Vibration>(std::make_shared<HeadlessVibration>());
    for (auto& [id, pad] : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        keepWindowSize();
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

bool SdlWindowPlatform::open(std::string& error) {
    Engine& engine = engine_;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches arrive as touches; the mouse events SDL would synthesise from them are noise.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Game pads and rumble are optional: a machine without them plays with touch and keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        logInfo(std::string("no game pad support: ") + SDL_GetError());
    } else {
        // Pads SDL does not know by itself; a pad already plugged in that a line maps is
        // announced again and opened with the first events.
        const std::filesystem::path store = engine.config().storeFile;
        loadPadMappings(engine.assets().root(),
                        store.empty() ? std::filesystem::path() : store.parent_path());
    }
    // A window the player may resize is a desktop's: it opens to fit the display, or as the
    // player left it, and shows the installed icon. The browser's canvas has its own size.
    const bool desktop = (windowFlags() & SDL_WINDOW_RESIZABLE) != 0;
    WindowSize size{kLogicalWidth, kLogicalHeight};
    Uint32 flags = windowFlags();
    if (desktop) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            usable = {0, 0, 0, 0};
        }
        size = windowSize(engine.store(), usable.w, usable.h, kLogicalWidth, kLogicalHeight);
        if (engine.store().getInt(window_keys::kFullScreen) != 0) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
    }
    window_ = SDL_CreateWindow("Ballot Brawl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    rememberSize_ = desktop;
    if (desktop) {
        setIcon(engine.assets().root());
    }
    renderer_ = createWindowRenderer(window_, vsync_, error);
    if (!renderer_) {
        return false;
    }
    screen_ = std::make_shared<Screen>();
    engine.setService<RenderTarget>(std::make_shared<WindowTarget>(renderer_, screen_));
    engine.setService<Screen>(screen_);
    int shownWidth = 0, shownHeight = 0;
    SDL_GetWindowSize(window_, &shownWidth, &shownHeight);
    fitScreen(shownWidth, shownHeight);
    return true;
}

void SdlWindowPlatform::fitScreen(int shownWidth, int shownHeight) {
    const Screen wanted = screenForWindow(shownWidth, shownHeight);
    if (screen_->width == wanted.width && screen_->height == wanted.height && fitted_) {
        return;
    }
    fitted_ = true;
    *screen_ = wanted;
    // The screen takes the window's shape from 16:9 to 21:9; only beyond that are there bars.
    // On a high-density display the renderer's output is larger than the window in points,
    // and the logical size scales to it, so the picture stays sharp.
    SDL_RenderSetLogicalSize(renderer_, wanted.width, wanted.height);
    screenResized(wanted);
}

void SdlWindowPlatform::run(Engine& engine, long frames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long n = 0; (frames < 0 || n < frames) && !engine.quitRequested(); ++n) {
        const auto now = Clock::now();
        const float elapsed = std::chrono::duration<float>(now - last).count();
        last = now;
        const auto worked = frame(elapsed);
        if (presents_ == 0 && n < kUnpacedFrames) {
            continue; // nothing shown yet: the frame that shows the first scene comes at once
        }
        const auto frameEnd = now + std::chrono::microseconds(minimised_ ? 100000 : 16667);
        // Spare time goes to work that can be done ahead (decoding the pictures of the scenes
        // that may come next), leaving a margin for the next frame. With vsync the present has
        // already waited: the next frame's own work must still fit before the next refresh.
        const auto spareEnd = vsync_ && !minimised_
                                  ? Clock::now() + std::chrono::microseconds(16667) - worked -
                                        std::chrono::milliseconds(3)
                                  : frameEnd - std::chrono::milliseconds(2);
        engine.idle(spareEnd);
        if (!vsync_ || minimised_) {
            // Without vsync (or while nobody looks) hold the loop near 60 frames a second.
            const float rest = std::chrono::duration<float>(frameEnd - Clock::now()).count();
            if (rest > 0.0f) {
                SDL_Delay(static_cast<Uint32>(rest * 1000.0f));
            }
        }
    }
}

std::chrono::steady_clock::duration SdlWindowPlatform::frame(float elapsed) {
    const auto start = std::chrono::steady_clock::now();
    pumpEvents(engine_);
    engine_.runFrame(elapsed);
    const auto worked = std::chrono::steady_clock::now() - start;
    // Until a scene has been drawn the window has nothing to show but black.
    const auto* render = engine_.system<RenderSystem>();
    if (!render || render->windowShown()) {
        SDL_RenderPresent(renderer_);
        if (++presents_ == 1) {
            // The start-up benchmark times the launch up to this line.
            logInfo("first frame shown");
        }
    }
    return worked;
}

void SdlWindowPlatform::installServices() {
    Engine& engine = engine_;
    // Without an audio system the sound step is skipped and the other services are still
    // installed.
    if (auto* audio = engine.system<AudioSystem>()) {
        audio->setMixer(std::make_unique<SdlAudioMixer>(engine.assets()));
    }
    engine.setService<Vibration>(std::make_shared<SdlVibration>());
    engine.setService<UrlOpener>(std::make_shared<SdlUrlOpener>());
    engine.setService<AppControl>(std::make_shared<SdlAppControl>(engine));
    engine.setService<NumberFormat>(std::make_shared<EnvironmentNumberFormat>());
    // The headless recorder stays if the catalogue cannot be read (logged).
    installLocalGameServices(engine, engine.store());
}

void SdlWindowPlatform::holdSound(bool held) {
    if (SdlAudioMixer* mixer = deviceMixer(engine_)) {
        mixer->hold(held);
    }
}

void SdlWindowPlatform::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (rememberSize_) {
        engine_.store().setInt(window_keys::kFullScreen, full ? 0 : 1);
    }
}

void SdlWindowPlatform::setIcon(const std::filesystem::path& assetDir) {
    const std::filesystem::path file = findWindowIcon(assetDir);
    std::string why;
    if (file.empty() || !checkInputFile(file, file_limits::kPicture, why)) {
        logInfo("window: no installed icon found" + (why.empty() ? "" : ": " + why));
        return;
    }
    if (SDL_Surface* icon = IMG_Load(file.string().c_str())) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    } else {
        logWarning("window: cannot read the icon " + file.string() + ": " + IMG_GetError());
    }
}

void SdlWindowPlatform::keepWindowSize() {
    // The size of a plain window only: full screen and maximised are states of their own, and
    // the window returns from them to the size it had.
    const Uint32 state = SDL_GetWindowFlags(window_);
    if (!rememberSize_ ||
        (state & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Store& store = engine_.store();
    if (w > 0 && h > 0 &&
        (store.getInt(window_keys::kWidth) != w || store.getInt(window_keys::kHeight) != h)) {
        const Store::Batch batch(store);
        store.setInt(window_keys::kWidth, w);
        store.setInt(window_keys::kHeight, h);
    }
}

// SDL gives touches as fractions of the window, which are scaled to window points and then to the
// logical screen. In a 640 by 360 window, (0.5, 0.5) becomes (320, 180) and then (640, 360). The
// size is asked each time because the window can be resized.
Vec2 SdlWindowPlatform::fingerPosition(float nx, float ny) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(nx * w), static_cast<int>(ny * h), &lx,
                              &ly);
    return {lx, ly};
}

// Gives a finger the same pointer id for as long as it is down, and a new finger the lowest free
// one. SDL's own finger ids can be any number, hence the map.
int SdlWindowPlatform::fingerPointer(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        return it->second;
    }
    int id = kFirstFingerId;
    // With ids 1 and 2 in use, 1 and 2 are found taken and 3 is free. If the finger with id 1
    // lifts, the next one gets 1 again.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [f, used] : fingers_) {
            taken = taken || used == id;
        }
        // Leaves before the loop's ++id, which would otherwise hand out the number after the free
        // one.
        if (!taken) {
            break;
        }
    }
    fingers_[finger] = id;
    return id;
}

SdlWindowPlatform::Pad* SdlWindowPlatform::padOf(SDL_JoystickID id) {
    const auto it = pads_.find(id);
    return it == pads_.end() ? nullptr : &it->second;
}

void SdlWindowPlatform::updatePadAxis(Engine& engine, const Pad& pad) {
    // Only the first pad walks on the axis; a second player's walks on its own keys.
    if (pad.slot != 0) {
        return;
    }
    float dpad = (pad.dpadRight ? 1.0f : 0.0f) - (pad.dpadLeft ? 1.0f : 0.0f);
    const float stick = std::abs(pad.stickX) < kStickDeadZone ? 0.0f : pad.stickX / 32767.0f;
    engine.input().setPadHorizontal(std::abs(dpad) > std::abs(stick) ? dpad : stick);
}

void SdlWindowPlatform::padButton(Engine& engine, Pad& pad, Uint8 button, bool down) {
    if (button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
        // Walking reads the axis; the menus read the d-pad as keys, as they do up and down.
        (button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? pad.dpadLeft : pad.dpadRight) = down;
        updatePadAxis(engine, pad);
    }
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    if (name) {
        // Pad buttons reach the game as keys named "pad_a", "pad_dpup", "pad_start", …
        engine.input().queue({down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                              0,
                              {},
                              pad.prefix() + name});
    }
}

void SdlWindowPlatform::stickKeys(Engine& engine, Sint16 value, bool& low, bool& high,
                                  const std::string& lowKey, const std::string& highKey) {
    // Pushed past half way the stick is a key down; it is let go only back inside the dead
    // zone, so a thumb resting near the threshold does not stutter.
    const auto set = [&](bool& state, bool now, const std::string& key) {
        if (state != now) {
            state = now;
            engine.input().queue(
                {now ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, 0, {}, key});
        }
    };
    const int v = value;
    set(low, v < -kStickKeyPush || (low && v < -kStickDeadZone), lowKey);
    set(high, v > kStickKeyPush || (high && v > kStickDeadZone), highKey);
}

void SdlWindowPlatform::loseFocus(Engine& engine) {
    // Releases that happen while another window has the focus do not arrive here, so a held key
    // would otherwise stay down.
    engine.input().releaseAll();
    engine.input().queue({InputEvent::Type::FocusLost, 0, {}, {}});
}

void SdlWindowPlatform::pumpEvents(Engine& engine) {
    Input& input = engine.input();
    using T = InputEvent::Type;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            engine.requestQuit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) {
                break;
            }
            const SDL_Keycode key = e.key.keysym.sym;
            const bool down = e.type == SDL_KEYDOWN;
            if (down &&
                (key == SDLK_F11 || (key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                toggleFullScreen();
                break;
            }
            input.queue({down ? T::KeyDown : T::KeyUp, 0, {}, SDL_GetKeyName(key)});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                input.queue({e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                             0,
                             {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                             {},
                             InputDevice::Mouse});
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                // Moved with the button down it drags; without, it only points (the hover).
                input.queue({(e.motion.state & SDL_BUTTON_LMASK) ? T::PointerMove : T::Hover,
                             0,
                             {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                             {},
                             InputDevice::Mouse});
            }
            break;
        case SDL_FINGERDOWN:
            input.queue({T::PointerDown,
                         fingerPointer(e.tfinger.fingerId),
                         fingerPosition(e.tfinger.x, e.tfinger.y),
                         {}});
            break;
        case SDL_FINGERMOTION:
            input.queue({T::PointerMove,
                         fingerPointer(e.tfinger.fingerId),
                         fingerPosition(e.tfinger.x, e.tfinger.y),
                         {}});
            break;
        case SDL_FINGERUP:
            input.queue({T::PointerUp,
                         fingerPointer(e.tfinger.fingerId),
                         fingerPosition(e.tfinger.x, e.tfinger.y),
                         {}});
            fingers_.erase(e.tfinger.fingerId);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                if (!padOf(id)) {
                    // The first free place: a pad plugged in again takes the one it left.
                    bool firstTaken = false;
                    bool secondTaken = false;
                    for (const auto& [other, pad] : pads_) {
                        firstTaken = firstTaken || pad.slot == 0;
                        secondTaken = secondTaken || pad.slot == 1;
                    }
                    Pad pad;
                    pad.controller = controller;
                    pad.slot = firstTaken && !secondTaken ? 1 : 0;
                    pads_[id] = pad;
                } else {
                    SDL_GameControllerClose(controller); // opened twice: keep the first
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                const Pad gone = it->second;
                SDL_GameControllerClose(gone.controller);
                pads_.erase(it);
                // Whatever the pulled pad held is let go; another pad starts afresh.
                input.releasePad(gone.prefix());
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = padOf(e.caxis.which)) {
                const std::string p = pad->prefix();
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    pad->stickX = e.caxis.value;
                    updatePadAxis(engine, *pad);
                    stickKeys(engine, pad->stickX, pad->stickLeft, pad->stickRight, p + "stickleft",
                              p + "stickright");
                } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    // SDL's stick y grows downwards.
                    stickKeys(engine, e.caxis.value, pad->stickUp, pad->stickDown, p + "stickup",
                              p + "stickdown");
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = padOf(e.cbutton.which)) {
                padButton(engine, *pad, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                loseFocus(engine);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (windowFlags() & SDL_WINDOW_RESIZABLE) {
                    fitScreen(e.window.data1, e.window.data2);
                }
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                holdSound(true);
                loseFocus(engine);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (minimised_) {
                    minimised_ = false;
                    holdSound(false);
                }
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
}

} // namespace engine
