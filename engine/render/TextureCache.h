// Textures of one SDL renderer: decoded pictures, and text rendered with SDL_ttf and kept
// while it is drawn every frame (labels rarely change).
//
// Pictures are decoded once and kept across scene loads: UI pieces, fighter parts and icons
// are shared by many scenes, and decoding a PNG costs far more than drawing it. A scene's
// pictures are decoded when it loads (`prepare`), not in its first frame; at each load the
// least recently drawn pictures that the new scene does not need are dropped until the cache
// fits its memory budget.
//
// Drawn by SDL's software renderer (no graphics card), a picture drawn at another size than
// its own is stretched on every frame, through a temporary copy when it reaches past the
// screen's edge. There the cache makes a copy once at the drawn size (`sizedCopy`), cropped
// to what the screen shows of it, and fully opaque pictures are kept in the screen's own pixel
// format, so drawing them is a plain copy of rows. A picture whose drawn size changes from
// frame to frame (a zoom, a shake, a pop-in) gets no copy until the size holds for a frame:
// meanwhile only what shows of it is scaled, into one buffer reused by every such draw. The
// copies keep to a budget of their own. A graphics card scales for nothing, so with an
// accelerated renderer the pictures stay as decoded.
#pragma once

#include "engine/core/Math.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Sprite;
class PictureDecoding;

/// A rectangle of whole pixels of the renderer's output.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(const PixelRect& r) const {
        return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
    }
    PixelRect intersect(const PixelRect& r) const;
};

class TextureCache {
  public:
    /// Bytes of decoded pictures (4 a pixel) kept across scene loads, and filled by decoding
    /// ahead in the spare time. The running scene's own pictures always stay, whatever their
    /// size. With the copies' budget it keeps a window fight under 80 MB (docs/frame-time.md).
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{32} << 20;

    TextureCache(SDL_Renderer* renderer, std::filesystem::path fontDir,
                 std::size_t budgetBytes = kDefaultBudgetBytes);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    /// The picture's texture, or null (logged once) if its file cannot be read. Decodes it
    /// if it was not prepared.
    SDL_Texture* texture(const Sprite& sprite);
    /// Decodes the picture now unless it is cached, so that drawing it never has to.
    void prepare(const Sprite& sprite);
    /// Decodes the picture a piece at a time until `deadline` has passed (at least one piece)
    /// unless it is cached; true once it is. A picture left part decoded is taken up where it
    /// stopped, by this or by `prepare`. Only pictures `decodesInPieces` says so take more than
    /// one piece; the others are decoded whole in the first.
    bool prepareUntil(const Sprite& sprite, std::chrono::steady_clock::time_point deadline);
    static bool decodesInPieces(const Sprite& sprite);
    /// Takes a decoding of the picture begun or done elsewhere (another thread, before this
    /// cache was made): the picture is taken up from it instead of decoded again.
    void adopt(const Sprite& sprite, std::unique_ptr<PictureDecoding> decoding);
    /// While on, `texture` returns null for a picture that is not decoded yet and notes it
    /// (see `takeMissing`) instead of decoding it in the middle of writing a frame.
    void setDeferDecoding(bool on) { deferDecoding_ = on; }
    /// The pictures `texture` was asked for but did not have since the last call, each once.
    std::vector<const Sprite*> takeMissing();
    /// Counts a picture a frame asked for before anything had it decoded, as if it had been
    /// decoded while drawing (it is decoded before the frame is shown, but late).
    void noteLateDecode() { ++decodesWhileDrawing_; }
    /// Drops the least recently drawn pictures, except those in `keep`, until the decoded
    /// pictures fit the budget.
    void trim(const std::vector<const Sprite*>& keep);
    /// The pictures drawn since the last call, each once (what the running scene needed).
    std::vector<const Sprite*> takeDrawn();

    /// Bytes of the decoded pictures held, and the budget they are trimmed to.
    std::size_t pictureBytes() const { return pictureBytes_; }
    std::size_t budgetBytes() const { return budgetBytes_; }
    bool holds(const Sprite& sprite) const { return pictures_.count(&sprite) > 0; }
    /// Seconds decoding the picture is likely to take, from the pictures decoded so far.
    double decodeEstimate(const Sprite& sprite) const;
    /// How many pictures were decoded so far, and how many of them only when first drawn.
    std::size_t decodes() const { return decodes_; }
    /// Of those, how many were of a picture decoded before (dropped by a trim in between).
    std::size_t redecodes() const { return redecodes_; }
    std::size_t decodesWhileDrawing() const { return decodesWhileDrawing_; }

    /// Whether the renderer is SDL's software renderer. Its window keeps the last frame drawn
    /// until the next is presented, so a frame can be left undrawn.
    bool drawsInSoftware() const { return software_; }
    /// Makes the cache treat its renderer as one that cannot hold a frame, as a graphics
    /// card's does (tests draw on SDL's software renderer either way).
    void treatAsAccelerated() {
        software_ = false;
        setDrawAtShownSize(true);
    }
    /// Whether pictures drawn at another size get copies at that size (software renderer).
    bool makesSizedCopies() const { return sizedCopies_; }
    /// Turns copies at the drawn size (and opaque pictures in the screen's format) off, or
    /// back on where the renderer gains from them; before anything is decoded. Benchmarks and
    /// tests compare against SDL's own scaling with it.
    void setDrawAtShownSize(bool on);
    /// A picture scaled to `width`×`height` pixels of the output: its texture and the part of
    /// the scaled picture the texture holds (`region`, in the scaled picture's pixels).
    struct SizedCopy {
        SDL_Texture* texture = nullptr;
        PixelRect region;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    /// The picture at `width`×`height`, holding at least `needed` (the part of the scaled
    /// picture the screen shows), made now if there is none that holds it; null where copies
    /// are not made or the picture cannot be drawn. A copy first holds only what the screen
    /// showed (a picture larger than the screen); if more is needed later, the whole picture.
    const SizedCopy* sizedCopy(const Sprite& sprite, int width, int height,
                               const PixelRect& needed);
    /// How many copies at a drawn size are held, and their bytes (part of `pictureBytes`).
    std::size_t sizedCopies() const { return copies_.size(); }
    std::size_t sizedCopyBytes() const { return copyBytes_; }
    /// Bytes the copies at a drawn size may hold at most: a new copy first drops the least
    /// recently drawn ones, and a picture with no room left is scaled as it is drawn.
    static constexpr std::size_t kDefaultCopyBudgetBytes = std::size_t{8} << 20;
    void setCopyBudget(std::size_t bytes) { copyBudgetBytes_ = bytes; }

    /// The renderer's output as the frame's drawing sees it: SDL's scale from the game's
    /// screen to output pixels, and the visible screen in output pixels (origin at the
    /// screen's top-left corner).
    struct Output {
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        PixelRect visible;
        bool operator==(const Output&) const = default;
    };
    /// Reads the output at the start of a frame; when its size or scale changed (the window
    /// was resized), the copies made for the old size are dropped.
    const Output& beginFrame();
    const Output& output() const { return output_; }

    /// A texture with the text in white (tint it when drawing), its size in pixels in `w`/`h`.
    SDL_Texture* text(const std::string& text, int pixelSize, bool bold, int& w, int& h);

    /// Puts aside text textures not used since the last call, for a new text of the same
    /// size in the next frame, and drops those put aside a frame earlier (called once per
    /// drawn frame).
    void endFrame();

  private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0; ///< frame count of the last draw
        bool drawn = false;        ///< since the last takeDrawn
        bool opaque = false;       ///< every pixel fully opaque
    };

    TTF_Font* font(int pixelSize, bool bold);
    Picture& decode(const Sprite& sprite);
    /// Makes the texture of a picture whose decoding is done.
    Picture& finishDecode(const Sprite& sprite, PictureDecoding& decoding);
    SDL_Texture* textureFrom(SDL_Surface* argb, bool opaque, std::string& why);
    /// The layout an opaque picture is best decoded into for this renderer.
    std::uint32_t opaqueFormat() const;
    /// A texture holding the rendered text, written into a spare one of its size if there is.
    SDL_Texture* textTexture(SDL_Surface* argb);
    SDL_Texture* makeCopy(SDL_Texture* picture, bool opaque, int width, int height,
                          const PixelRect& region);
    /// A texture of the surface whose pixels can be read in place, where copies are made.
    SDL_Texture* streamingTexture(SDL_Surface* surface);
    /// Writes `region` of the picture scaled to `width`×`height` into the top-left corner of
    /// `target`; false where either texture cannot be read or written in place.
    bool scaleInto(SDL_Texture* picture, int width, int height, const PixelRect& region,
                   SDL_Texture* target);
    /// The picture's `region` at `width`×`height`, written into the reused buffer of its
    /// pixel format for this one draw; null if it cannot be.
    const SizedCopy* throughScratch(const Picture& picture, int width, int height,
                                    const PixelRect& region);
    /// Whether a new copy of `bytes` fits the copies' budget, once older copies are dropped.
    bool roomForCopy(std::size_t bytes);
    void dropCopies(const Sprite* sprite); ///< every copy of one picture, or all for null

    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        bool used = false;
    };

    SDL_Renderer* renderer_;
    std::filesystem::path fontDir_;
    std::size_t budgetBytes_;
    std::map<const Sprite*, Picture> pictures_;
    /// Pictures part decoded, to be taken up where they stopped.
    std::map<const Sprite*, std::unique_ptr<PictureDecoding>> decoding_;
    std::map<std::tuple<const Sprite*, int, int>, SizedCopy> copies_;
    std::size_t copyBytes_ = 0;
    std::size_t copyBudgetBytes_ = kDefaultCopyBudgetBytes;
    /// Picture and drawn size pairs asked for in this frame and in the one before: a copy is
    /// made once the same size is asked for two frames running.
    std::set<std::tuple<const Sprite*, int, int>> askedNow_;
    std::set<std::tuple<const Sprite*, int, int>> askedBefore_;
    /// One reused buffer per pixel format, as large as the screen, for pictures drawn at a
    /// size that is not held.
    struct Scratch {
        std::uint32_t format = 0;
        int width = 0;
        int height = 0;
        SizedCopy copy;
    };
    std::vector<Scratch> scratches_;
    bool software_ = false;
    bool sizedCopies_ = false;
    bool deferDecoding_ = false;
    std::vector<const Sprite*> missing_;
    std::uint32_t screenFormat_ = 0; ///< SDL pixel format of the output
    Output output_;
    std::size_t pictureBytes_ = 0;
    std::size_t decodes_ = 0;
    std::size_t redecodes_ = 0;
    std::set<const Sprite*> everDecoded_;
    std::size_t decodesWhileDrawing_ = 0;
    std::uint64_t frame_ = 0;
    double decodeSeconds_ = 0.0;
    double decodedBytes_ = 0.0;
    /// Seconds a decoded byte took for the last large pictures: their median is the rate
    /// expected of the next, so that one decode slowed by a busy machine does not keep every
    /// large picture from ever fitting in the spare time.
    std::vector<double> largeRates_;
    std::size_t nextLargeRate_ = 0;
    std::map<std::tuple<std::string, int, bool>, TextEntry> texts_;
    /// Text textures unused in the last frame. A text that changes every frame (the fight's
    /// clock) is drawn into one of them instead of a new texture: with a graphics card, making
    /// and dropping a texture every frame costs more than writing its pixels.
    std::vector<TextEntry> spareTexts_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

} // namespace engine
