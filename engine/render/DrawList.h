// One frame's drawing as a list, in drawing order and in the game's screen pixels. The drawers
// (the world's sprites, the overlay through the painter) fill it; `submitDrawList` hands it to
// SDL. Keeping the two apart puts every choice of how a picture is copied (at its drawn size,
// blended or not) in one place, and lets a benchmark replay the very same list by plain SDL
// calls to see what the engine adds.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/ScreenRect.h"

#include <cstdint>
#include <vector>

struct SDL_Texture;

namespace engine {

struct Sprite;

/// A part of a picture, in the picture's own pixels (origin top-left).
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// A corner of a textured triangle: screen pixels, and the picture point (0..1) it shows.
struct DrawVertex {
    Vec2 position;
    Vec2 uv;
};

struct DrawCommand {
    enum class Kind : std::uint8_t {
        Picture,   ///< `sprite` stretched over `rect`, of which `shown` shows, turned and flipped
        Text,      ///< `texture` (a rendered line) at `rect`, unscaled
        Fill,      ///< a rectangle of `color` over `rect`
        Triangles, ///< `sprite` on the triangles of `vertices`
    };
    Kind kind = Kind::Picture;
    const Sprite* sprite = nullptr;
    /// Text: the line's texture, owned by the texture cache and kept until the frame's end.
    SDL_Texture* texture = nullptr;
    /// Where the whole picture lies on the screen before it is turned.
    ScreenRect rect;
    /// The part of `rect` that shows: a bar filled part of the way shows a part of its
    /// picture. Equal to `rect` otherwise.
    ScreenRect shown;
    /// Degrees clockwise on the screen about `centre` (pixels from `rect`'s top-left corner).
    float angle = 0.0f;
    Vec2 centre;
    bool flipX = false;
    bool flipY = false;
    /// Multiplies the picture's colours; the alpha fades it.
    Color color;
    /// Triangles: `vertexCount` vertices of the list from `firstVertex`, three a triangle.
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;

    /// Whether the picture is drawn upright (a flip still counts as upright).
    bool upright() const;
    /// Picture: the part of the picture that `shown` shows, in the picture's pixels.
    PictureRect source() const;
};

struct DrawList {
    /// What the screen is cleared to first.
    Color clear{0, 0, 0, 1};
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;

    /// Empties the list and keeps its storage, so a frame's list costs no allocation.
    void reset();
    /// A picture drawn whole over `rect`.
    DrawCommand& picture(const Sprite& sprite, const ScreenRect& rect, Color color);
};

} // namespace engine
