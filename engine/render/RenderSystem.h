// Drawing as part of the frame: at frame end the scene is drawn into the platform's render
// target, if there is one. Headless runs have none and draw only when a screenshot is asked
// for, into an offscreen software renderer, so tests and soaks pay nothing for pictures.
//
// With a render target, a scene's pictures are decoded when the scene loads: those its data
// names (`scenePictures`) and those it drew on earlier visits, so no frame of the scene waits
// for a PNG. Decoded pictures stay across loads within the texture cache's budget. In a
// window's spare time between frames the pictures of the other scenes are decoded ahead (as
// long as the budget allows), so a scene seen for the first time does not wait either. Where
// the files are fetched while the game runs, pictures whose files have not arrived are left out
// of both, without a word: they are fetched for the scene that needs them.
//
// Drawn by SDL's software renderer, the window keeps showing the last frame drawn until the
// next one is presented. There a scene's pictures that are not decoded yet are decoded a slice
// of time a frame (a few milliseconds in the frame that loads the scene and in each frame after
// it, more in their spare time; a WebP a band of rows at a time, so that one large picture
// spreads over several slices), and a frame that would show a picture still owed is not
// drawn: for a frame or two the screen goes on showing the last frame, where decoding them
// all at once would stall one frame for tens of milliseconds. Before the window has shown
// anything there is no last frame to go on showing: the first frame decodes all it shows and
// is drawn whole, and a frame whose end already loads another scene (the start passing on
// from the film's scene) is not drawn at all, so the first picture presented is a scene's.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/render/DrawList.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class TextureCache;
class RenderTarget;
class PictureDecoding;
struct Sprite;

class RenderSystem : public EngineSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;

    void draw(EngineContext& engine) override;
    void sceneUnloading(EngineContext& engine) override;
    void sceneLoaded(EngineContext& engine) override;
    void idle(EngineContext& engine, std::chrono::steady_clock::time_point deadline) override;

    /// How long decoding may take where frames are held until their pictures are decoded: in
    /// the frame that loads a scene, and in each frame after it while pictures are owed. At
    /// least one owed picture (of a large WebP, one piece of it) is decoded in each such frame;
    /// a test sets both to zero.
    void setDecodeSlices(std::chrono::microseconds atLoad, std::chrono::microseconds perFrame) {
        loadSlice_ = atLoad;
        frameSlice_ = perFrame;
    }
    /// Frames not drawn because pictures they show were still being decoded.
    std::uint64_t heldFrames() const { return heldFrames_; }
    /// Whether a frame has been drawn into the platform's render target: until then the
    /// window has nothing worth presenting.
    bool windowShown() const { return windowShown_; }

    /// Pictures decoded before the window's cache was made (the desktop's start decodes the
    /// first scene's while the window opens): the cache takes them up when it is made.
    void adoptDecoded(const Sprite& sprite, std::unique_ptr<PictureDecoding> decoding);

    /// Drops every texture (the platform does this before its renderer goes).
    void dropTextures();
    /// The window's texture cache, or null before anything was drawn or prepared.
    TextureCache* windowCache() const { return windowCache_.get(); }

    /// Writes the last drawn frame as a PNG at the game's screen size: the kept picture of
    /// the last frame if its end changed what is shown, else the world as it stands, which is
    /// what that frame drew.
    bool screenshot(EngineContext& engine, const std::string& file, std::string& error);
    /// Keeps, from now on, the picture of each frame whose end removes objects or loads a
    /// scene (drawn offscreen before the change).
    void keepLastFrame() { keepFrames_ = true; }

  private:
    /// The cache of the platform's render target, made or remade for it; null headless.
    TextureCache* cacheFor(EngineContext& engine);

    /// Adds the next scene's plan to the pictures decoded ahead; false when every scene is in.
    bool planAhead(EngineContext& engine);
    /// Decodes owed pictures while their expected time fits before `deadline` (the first one
    /// regardless with `atLeastOne`); true when none is owed any more.
    bool decodeOwed(TextureCache& cache, std::chrono::steady_clock::time_point deadline,
                    bool atLeastOne);
    /// Decodes the first of the pictures put off in spare time that fits before `deadline`;
    /// false if none does.
    bool decodePutOff(TextureCache& cache, std::chrono::steady_clock::time_point deadline);

    /// Draws the world as it stands now onto the offscreen canvas; false with `error` set.
    bool drawOffscreen(EngineContext& engine, std::string& error);
    void closeCanvas();

    std::unique_ptr<TextureCache> windowCache_;
    std::vector<std::pair<const Sprite*, std::unique_ptr<PictureDecoding>>> adopted_;
    DrawList windowList_;
    /// Pictures to decode in spare time, in order: the running scene's hidden ones, then
    /// those of the scenes it names, then every other scene's; each scene's choices last.
    std::vector<const Sprite*> ahead_;
    std::size_t aheadNext_ = 0;
    std::vector<std::string> scenesToPlan_;
    std::size_t scenesPlanned_ = 0;
    std::vector<const Sprite*> choicesAhead_;
    /// Pictures to decode ahead that did not fit in the spare time they came up in.
    std::vector<const Sprite*> putOff_;
    /// The running scene's pictures that are to be decoded before its frames are drawn.
    std::vector<const Sprite*> owed_;
    std::chrono::microseconds loadSlice_{6000};
    std::chrono::microseconds frameSlice_{5000};
    std::uint64_t heldFrames_ = 0;
    /// What each scene drew on its earlier visits, by scene name.
    std::map<std::string, std::vector<const Sprite*>> drawnByScene_;
    RenderTarget* windowTarget_ = nullptr;
    bool windowShown_ = false;
    bool keepFrames_ = false;
    // The offscreen canvas for screenshots, kept between them so its textures are loaded once
    // per scene. It holds frame `keptFrame_`'s picture, or (0) the world when last drawn.
    SDL_Surface* canvas_ = nullptr;
    SDL_Renderer* canvasRenderer_ = nullptr;
    std::unique_ptr<TextureCache> canvasCache_;
    DrawList canvasList_;
    std::uint64_t keptFrame_ = 0;
};

} // namespace engine
