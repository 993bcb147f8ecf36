#include "engine/platform/sdl/WindowRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER

/// The GL implementation behind a GL-based SDL renderer, or empty for any other renderer.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return {};
    }
    // SDL's GL renderers leave their context current on this thread.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

/// -1 when BB_SOFTWARE_FRAMEBUFFER is not set, else 0 or 1.
int softwareOverride() {
    const char* value = std::getenv("BB_SOFTWARE_FRAMEBUFFER");
    if (!value || !*value) {
        return -1;
    }
    return std::strcmp(value, "0") == 0 || std::strcmp(value, "false") == 0 ? 0 : 1;
}

/// Whether the machine plainly has no graphics device: Linux lists every GPU driver's device
/// under /dev/dri (NVIDIA's own driver under /dev/nvidia0). Asking GL instead would load the
/// processor's GL emulation just to learn that, which costs about 150 ms and 70 MB at start.
bool noGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ignored;
    return !std::filesystem::exists("/dev/dri", ignored) &&
           !std::filesystem::exists("/dev/nvidia0", ignored);
#else
    return false;
#endif
}

} // namespace

bool isSoftwareGl(const std::string& glRenderer) {
    static const char* const names[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast",
                                        "SWR"};
    for (const char* name : names) {
        if (glRenderer.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, bool& vsync, std::string& error) {
    const int forced = softwareOverride();
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string whySoftware;
    if (forced == 1) {
        whySoftware = "BB_SOFTWARE_FRAMEBUFFER asks for it";
    } else if (forced == -1 && driver && std::strcmp(driver, "offscreen") == 0) {
        whySoftware = "the offscreen video driver has no graphics card";
    } else if (forced == -1 && noGraphicsDevice()) {
        whySoftware = "no graphics device";
    }
    SDL_Renderer* renderer = nullptr;
    if (whySoftware.empty()) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        const std::string gl = renderer ? glRendererOf(renderer) : std::string();
        if (!renderer) {
            whySoftware = std::string("no accelerated renderer: ") + SDL_GetError();
        } else if (forced == -1 && isSoftwareGl(gl)) {
            whySoftware = "GL runs on the processor (" + gl + ")";
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) {
        logInfo("drawing in software: " + whySoftware);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Linear filtering triples the software renderer's cost of turned pictures (a fight
        // frame takes 4.4 ms instead of 2.6 ms); without a graphics card nearest filtering is
        // the better trade. SDL_RENDER_SCALE_QUALITY in the environment still wins.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    vsync = false;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        // The software renderer reports vsync too, but its present returns at once: only an
        // accelerated renderer's present waits for the display.
        vsync = (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
                (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        if (whySoftware.empty()) {
            logInfo(std::string("drawing with the ") + info.name + " renderer");
        }
    }
    return renderer;
}

} // namespace engine
