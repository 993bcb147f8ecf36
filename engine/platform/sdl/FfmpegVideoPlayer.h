// Full-screen video in the window: decodes the file with ffmpeg and shows it in the window's
// renderer at the file's own frame rate, scaled to fill the whole window (the edges that do
// not fit are cut off, there are never bars). The game loop is held meanwhile: the player runs
// its own small loop, pumping SDL's events, until the film ends or the player taps, clicks or
// presses a key. The sound track plays through the game's sound device, if there is one.
// FFmpeg's libraries are opened by the first film; without them the film is skipped.
#pragma once

#include "engine/services/VideoPlayer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {

class Engine;
class FfmpegLibrary;
class SdlAudioMixer;
class VideoDecoder;
struct VideoPicture;

class FfmpegVideoPlayer : public VideoPlayer {
  public:
    /// What the last play() did, for the log and for tests.
    struct Playback {
        std::string file;
        bool opened = false;
        /// Ended early by a tap, click, key or the window closing.
        bool skipped = false;
        std::int64_t picturesDecoded = 0;
        std::int64_t picturesShown = 0;
        /// Pictures the file says it has (0 when it does not say).
        std::int64_t containerFrames = 0;
    };

    /// A rectangle in output pixels.
    struct PixelRect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    FfmpegVideoPlayer(Engine& engine, SDL_Renderer* renderer);
    ~FfmpegVideoPlayer() override;

    /// Plays the file and returns when it ends or is skipped; false (one log line, at once)
    /// if it cannot be opened. A relative file is looked up in the asset folder.
    bool play(const std::string& file) override;

    /// Where the sound track goes: the game's device mixer, looked up for every film (null:
    /// the film is silent).
    void setSoundOutput(std::function<SdlAudioMixer*()> find) { findMixer_ = std::move(find); }

    /// Where FFmpeg's libraries come from: FfmpegLibrary::shared unless set (a test names
    /// libraries that are not there). Null with an error: every film is skipped.
    using LibraryLoader = std::function<std::shared_ptr<const FfmpegLibrary>(std::string& error)>;
    void setLibraryLoader(LibraryLoader load) { loadLibrary_ = std::move(load); }

    const Playback& lastPlayback() const { return last_; }

    /// Where a picture of `width`×`height` is drawn to fill an output of `outWidth`×`outHeight`:
    /// scaled by the larger of the two ratios and centred, so it covers the output and the
    /// overhang is cut off evenly on both sides.
    static PixelRect fillRect(int width, int height, int outWidth, int outHeight);

  private:
    /// Handles waiting events; false once the film should stop. Events the game must still
    /// see (window changes, pads coming and going) are kept for after the film.
    bool pumpEvents();
    /// Pumps events until `due` (SDL ticks in ms); false if the film should stop.
    bool waitUntil(double due);
    void show(SDL_Texture* texture, const VideoPicture& picture, int displayWidth, int height);
    /// Plays an opened film; the renderer's logical size is already off.
    void run(VideoDecoder& decoder, SDL_Texture* texture, SdlAudioMixer* sound);

    Engine& engine_;
    SDL_Renderer* renderer_;
    std::function<SdlAudioMixer*()> findMixer_;
    LibraryLoader loadLibrary_;
    Playback last_;
    std::uint32_t startTicks_ = 0;
    std::vector<SDL_Event> keptEvents_;
};

} // namespace engine
