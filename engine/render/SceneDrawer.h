// Draws the running scene into an SDL renderer: the main camera's background, the world's
// sprites (by sorting order, then scene order) and the overlay (the UI's canvases) on top.
// A frame is first written down as a draw list, then handed to SDL.
#pragma once

namespace engine {

class EngineContext;
class TextureCache;
struct DrawList;
struct Screen;

/// Writes one frame of `engine`'s world on a screen of `screen`'s size into `list` (emptied
/// first). Pictures not decoded yet are decoded here, through `cache`.
void buildDrawList(EngineContext& engine, TextureCache& cache, const Screen& screen,
                   DrawList& list);

/// Draws `list` with `cache`'s renderer and ends the cache's frame.
void submitDrawList(const DrawList& list, TextureCache& cache);

/// Both: one frame of the world drawn with `cache`'s renderer; `list` is scratch storage
/// kept by the caller between frames, so drawing allocates nothing once it has grown.
void drawScene(EngineContext& engine, TextureCache& cache, const Screen& screen, DrawList& list);

} // namespace engine
