// The window platform shared by the desktop and the browser: an SDL2 window with an
// accelerated renderer (software where there is none), the event pump feeding the engine's
// input, full screen on F11 and Alt+Enter, and the frame pacing of the desktop's game loop.
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/PlatformSetup.h"

#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct Screen;

class SdlWindowPlatform : public Platform {
  public:
    explicit SdlWindowPlatform(Engine& engine) : engine_(engine) {}
    ~SdlWindowPlatform() override;

    /// Opens the window and its renderer; false with `error` set when there is no display to
    /// open it on. The services come after, in openServices().
    bool open(std::string& error);
    void openServices() override {
        if (!servicesOpen_) {
            servicesOpen_ = true;
            installServices();
        }
    }
    void run(Engine& engine, long frames) override;
    /// One frame: the events so far, the engine's frame of `elapsed` seconds, the picture.
    /// Gives how long the frame's work took before the picture was presented.
    std::chrono::steady_clock::duration frame(float elapsed);
    /// How many frames have been presented. A frame is presented once the scene has been
    /// drawn into the window, so the first present shows a scene, never a black window.
    std::uint64_t presents() const { return presents_; }

  protected:
    /// The device mixer, vibration, addresses, application control and game service.
    virtual void installServices();
    /// The window's SDL flags: on the desktop a window the player may resize, drawn at the
    /// display's full density.
    virtual Uint32 windowFlags() const { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }
    /// Minimised, nobody hears the game: the device stops, and on restore every voice picks
    /// up where game time has got to by then.
    void holdSound(bool held);
    /// Lets go of every held control and tells the game (which pauses a running fight).
    void loseFocus(Engine& engine);
    Engine& engine() { return engine_; }
    SDL_Renderer* renderer() { return renderer_; }
    SDL_Window* window() { return window_; }
    /// Gives the game the screen for a window (or page) shown at `shownWidth` × `shownHeight`
    /// and draws the picture at that size.
    void fitScreen(int shownWidth, int shownHeight);
    /// The game's screen has a new size (called by `fitScreen` when it changes).
    virtual void screenResized(const Screen& /*screen*/) {}

  private:
    void toggleFullScreen();
    void setIcon(const std::filesystem::path& assetDir);
    /// Stores the plain window's size for the next start (when the window closes).
    void keepWindowSize();
    Vec2 fingerPosition(float nx, float ny);
    int fingerPointer(SDL_FingerID finger);
    /// One plugged-in pad and what it holds. The first pad's buttons are the keys "pad_…"
    /// and its stick the "Horizontal" axis; the second's are "pad2_…", for a second player
    /// (the stick and d-pad as keys only). A third pad plays as the first.
    struct Pad {
        SDL_GameController* controller = nullptr;
        int slot = 0;
        Sint16 stickX = 0;
        bool dpadLeft = false;
        bool dpadRight = false;
        bool stickLeft = false;
        bool stickRight = false;
        bool stickUp = false;
        bool stickDown = false;
        std::string prefix() const { return slot == 1 ? "pad2_" : "pad_"; }
    };
    void updatePadAxis(Engine& engine, const Pad& pad);
    void padButton(Engine& engine, Pad& pad, Uint8 button, bool down);
    /// One axis of the left stick as a pair of keys ("pad_stickleft", "pad_stickright").
    void stickKeys(Engine& engine, Sint16 value, bool& low, bool& high, const std::string& lowKey,
                   const std::string& highKey);
    /// The pad an event came from; null for one never opened.
    Pad* padOf(SDL_JoystickID id);
    void pumpEvents(Engine& engine);

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<Screen> screen_;
    bool fitted_ = false;
    bool vsync_ = false;
    bool minimised_ = false;
    /// A desktop window: its size and full screen are kept for the next start.
    bool rememberSize_ = false;
    bool servicesOpen_ = false;
    std::uint64_t presents_ = 0;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, Pad> pads_;
};

class SdlAudioMixer;

/// The audio system's device mixer, or null when another mixer is installed (or none opened).
SdlAudioMixer* deviceMixer(Engine& engine);

} // namespace engine
