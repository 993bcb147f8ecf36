// Draws the running scene into an SDL renderer: the main camera's background, the world's
// sprites (by sorting order, then scene order) and the overlay (the UI's canvases) on top.
#pragma once

namespace engine {

class EngineContext;
class TextureCache;
struct Screen;

/// Draws one frame of `engine`'s world with `cache`'s renderer onto a screen of `screen`'s size.
void drawScene(EngineContext& engine, TextureCache& cache, const Screen& screen);

} // namespace engine
