// Drawing in screen pixels over the world's sprites: what the UI hands the renderer for its
// canvases. It adds to the frame's draw list and keeps the texture cache to itself, so the
// module that draws through it needs to know neither SDL nor the cache.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/ScreenRect.h"
#include "engine/render/DrawList.h"

#include <string>

namespace engine {

struct Sprite;
class TextureCache;

class Painter {
  public:
    Painter(TextureCache& cache, DrawList& list) : cache_(cache), list_(list) {}

    /// Whether the picture can be drawn (its file could be read; a failure is logged once).
    bool canDraw(const Sprite& sprite);
    /// A plain rectangle of colour, blended.
    void fillRect(const ScreenRect& rect, Color color);
    /// The picture stretched over `rect`, tinted by `color`; only its part inside `shown`
    /// shows (a bar filled part of the way). An opaque picture drawn unfaded is copied
    /// without blending, which costs far less in software.
    void picture(const Sprite& sprite, const ScreenRect& rect, const ScreenRect& shown,
                 Color color);
    /// The share `amount` (0..1) of the picture swept clockwise around the rectangle's centre
    /// from `origin` (0 bottom, 1 right, 2 top, 3 left), tinted by `color`.
    void radial(const Sprite& sprite, const ScreenRect& rect, float amount, int origin,
                Color color);
    /// The size in pixels of one line of text at `pixelSize`; zero if it cannot be rendered.
    Vec2 textSize(const std::string& line, int pixelSize, bool bold);
    /// One line of text with its top-left corner at `topLeft`, tinted by `color`.
    void text(const std::string& line, int pixelSize, bool bold, Vec2 topLeft, Color color);

  private:
    TextureCache& cache_;
    DrawList& list_;
};

} // namespace engine
