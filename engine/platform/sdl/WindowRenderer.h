// Chooses how the window is drawn. A real graphics card gets SDL's accelerated renderer with
// vsync. A machine without one (a server, Xvfb, the offscreen driver) would otherwise get GL
// emulated on the processor, which draws a fight frame slower than SDL's own software renderer
// on a few cores and costs 150 ms and 70 MB to start. There the software renderer is used,
// with nearest filtering, and its window surface is handed to the display directly
// (SDL_HINT_FRAMEBUFFER_ACCELERATION "0") instead of through another emulated GL texture,
// which costs about 4 ms a frame for nothing.
#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

/// Whether a GL renderer string names a rasteriser that runs on the processor.
bool isSoftwareGl(const std::string& glRenderer);

/// The window's renderer; `vsync` tells whether presenting waits for the display (else the
/// frame loop paces itself). Null with
/// `error` set if nothing can draw into the window. BB_SOFTWARE_FRAMEBUFFER=1 in the
/// environment forces the software renderer, =0 keeps whatever accelerated renderer SDL offers.
SDL_Renderer* createWindowRenderer(SDL_Window* window, bool& vsync, std::string& error);

} // namespace engine
